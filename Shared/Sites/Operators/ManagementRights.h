// An operator's management rights: the computers it may manage, as (path,
// relevance) assignments, and the roles that grant it more. An operator may
// have none at all, which is not the same as an empty record: callers keep
// an optional record.
#pragma once

#include "Shared/Sites/Operators/TextPairList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

class DataReceiver;
class XMLElement;

struct ManagementRights {
  TextPairList computers;
  std::set<std::uint32_t> roles;
};

// Appends one (path, relevance) pair per child named `childName`, in order;
// of several "Path" or "Relevance" children the last counts, a missing one
// leaves its text empty.
void ReadManagementRightsAssignmentsXML(const XMLElement& element, UTF8Ref childName, TextPairList& list);
// Inserts each child's text as an unsigned 32-bit number; NotANumeral or
// NumeralTooLarge for a text that is not one.
void ReadManagementRightsRolesXML(const XMLElement& element, UTF8Ref childName, std::set<std::uint32_t>& roles);

// The whole server data reply: Start, the body, End. The body is one byte, 1
// when there are no rights and 0 when there are, followed in that case by the
// assignments as a text pair list, the role count and the roles in ascending
// order, all 32-bit little-endian.
void WriteManagementRightsReply(DataReceiver& reply, const ManagementRights* rights);

// A copy, or an empty record when there is none.
ManagementRights CopyManagementRights(const ManagementRights* rights);
std::unique_ptr<ManagementRights> CloneManagementRights(const ManagementRights& rights);
