// Object identifiers of stored content. Identifiers of the action site come
// from the server's own counter and carry its server ID, so servers that
// replicate into each other never issue the same one; other sites take the
// next free identifier of their external objects.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <string_view>

class DatabaseConnection;

struct CreateNewObjectIDCall {
  static constexpr std::string_view SQLServer = "{call create_newPropertyID( ?, ? )}";
  static constexpr std::string_view Relda = "{call create_newPropertyID( ?, ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.create_newPropertyID( ? )";
};

namespace ObjectStore {

// Commits nothing. The database's error when the action site's identifiers
// are exhausted; NothingReturnedFromQuery when it gives none.
std::uint32_t CreateNewObjectID(DatabaseConnection& connection, UTF8Ref siteName);

}  // namespace ObjectStore
