// The database server a connection talks to. Statements and connection-string
// forms differ by kind; code that chooses by kind covers all three, with no
// default branch, so a new kind cannot be forgotten.
#pragma once

#include <cstdint>

enum class DatabaseKind : std::uint32_t {
  SQLServer = 0,
  Relda = 1,
  PostgreSQL = 2,
};
