// A new version vector for a unit of propagation: the database raises this
// server's counter of the deployment's highest version and hands back the
// whole vector.
#pragma once

#include "Shared/Portable/MIME/ManyVersion.h"

#include <string_view>

class DatabaseConnection;

struct CreateNewManyVersionCall {
  static constexpr std::string_view SQLServer = "{call create_newManyVersion( ? )}";
  static constexpr std::string_view Relda = "{call create_newManyVersion( ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.create_newManyVersion()";
};

// Commits nothing on its own.
ManyVersion CreateNewManyVersion(DatabaseConnection& connection);
