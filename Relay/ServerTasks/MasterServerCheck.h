// Whether this root server is the master of a deployment of replicating root
// servers, the one server that runs the work only one of them may do. The
// master's ID is administrative field 62 as decimal text; it and the local
// DBINFO ServerID are compared by their low bytes.
#pragma once

#include "Shared/Database/AdminFieldNames.h"

#include <cstdint>

class DatabaseConnection;

inline constexpr AdminFieldID MasterServerIDFieldID = 62;

// The low byte of the number in field 62; 0 when the field is absent or not a
// decimal numeral. NumeralTooLarge above 4294967295; database errors propagate.
std::uint8_t GetMasterServerID(DatabaseConnection& connection);

// The master's ID equals this database's ServerID. Database errors propagate
// (NothingReturnedFromQuery without a DBINFO row).
bool IsMasterDSAServer(DatabaseConnection& connection);
