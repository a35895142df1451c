// Counts the fetched computer group rows that match the groups a query asked
// for. A group of an operator's site is asked for under the operator's user
// name but stored under the masthead name; such rows are renamed to the
// operator site's store name whether or not they then match.
#pragma once

#include "Shared/Database/Interface/TargetingData.h"
#include "Shared/Database/Queries/ComputerGroupRow.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class DatabaseConnection;
class Masthead;

inline constexpr char UsernameByMastheadUsernameSelect[] =
    "select Username from USERINFO where MastheadUsername = ? and IsDeleted = 0";

// The user name of the live operator with that masthead name;
// NothingReturnedFromQuery when there is none.
AutoUString<UTF8> GetUsernameByMastheadUsername(DatabaseConnection& connection, UTF8Ref mastheadUsername);

// Reads the database's masthead for the operator list; its failures pass out.
// Site names compare byte for byte. A row whose site names no live operator
// is left uncounted; database failures pass out.
std::uint32_t MatchComputerGroupRows(DatabaseConnection& connection, const ComputerGroupMap& requested,
                                     const ComputerGroupRows& rows);
// The same with a masthead already read.
std::uint32_t MatchComputerGroupRows(DatabaseConnection& connection, const Masthead& masthead,
                                     const ComputerGroupMap& requested, const ComputerGroupRows& rows);
