#include "Shared/Server/Operators/DatabaseOperatorStore.h"

#include "Shared/Server/CustomSites/FetchCustomSiteWriters.h"
#include "Shared/Server/Operators/FetchUserMap.h"

void DatabaseOperatorStore::FetchUserMap(DatabaseConnection& connection, OperatorsByName& operators) {
  ::FetchUserMap(loader_, verify_, connection, operators);
}

void DatabaseOperatorStore::MakeWriterMap(DatabaseConnection& connection, CustomSiteWritersMap& writers) {
  FetchCustomSiteWriterMap(loader_, verify_, writers, connection);
}
