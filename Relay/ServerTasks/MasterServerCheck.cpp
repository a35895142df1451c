#include "Relay/ServerTasks/MasterServerCheck.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Sites/ReplicationServers.h"

std::uint8_t GetMasterServerID(DatabaseConnection& connection) {
  const auto field = FindAdminField(connection, MasterServerIDFieldID);
  if (!field) return 0;
  std::uint32_t id = 0;
  switch (TryParseUnsigned32(field->Ref(), id)) {
    case ParseStatus::Parsed:
      return static_cast<std::uint8_t>(id);
    case ParseStatus::NotANumeral:
      return 0;
    case ParseStatus::TooLarge:
      throw NumeralTooLarge();
  }
  return 0;
}

bool IsMasterDSAServer(DatabaseConnection& connection) {
  return GetMasterServerID(connection) == GetServerID(connection);
}
