// Picks the text of a statement for a connection's kind. A statement that
// differs by kind is a struct with the static texts SQLServer, Relda and
// PostgreSQL, kept together beside the code that sends it.
#pragma once

#include "Shared/Database/DatabaseKind.h"

#include <string_view>

template <class Texts>
constexpr std::string_view StatementText(DatabaseKind kind) noexcept {
  switch (kind) {
    case DatabaseKind::SQLServer: return Texts::SQLServer;
    case DatabaseKind::Relda: return Texts::Relda;
    case DatabaseKind::PostgreSQL: return Texts::PostgreSQL;
  }
  return Texts::SQLServer;
}
