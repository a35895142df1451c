// The server's store of operators and custom-site rights, as content import
// reads it: the live operators and the custom sites' writers. Its rows are
// handed out only after their signatures were checked, so an implementation
// holds the server's signing context; the database layer's one lives with
// the operator code of the server.
#pragma once

#include "Shared/Sites/CustomSiteWriters.h"
#include "Shared/Store/Permissions/OperatorsByName.h"

class DatabaseConnection;

class OperatorStore {
public:
  virtual ~OperatorStore() = default;

  // Adds every operator that is not deleted; a later row of an equal name
  // replaces an earlier one.
  virtual void FetchUserMap(DatabaseConnection& connection, OperatorsByName& operators) = 0;
  // Empties the map, then fills it from the live writer rows of live
  // operators: per site and operator name, the row read last.
  virtual void MakeWriterMap(DatabaseConnection& connection, CustomSiteWritersMap& writers) = 0;
};
