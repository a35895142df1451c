// The database's last used change stamp: the upper end of every "changes
// since" read. On PostgreSQL it is the watermark below which no open
// transaction can still commit a stamp.
#pragma once

#include <cstdint>
#include <string_view>

class DatabaseConnection;
class ServerDataContext;

struct LastUsedSequenceCall {
  static constexpr std::string_view SQLServer = "{call get_LastUsedSequence( ? )}";
  static constexpr std::string_view Relda = "{call get_LastUsedSequence( ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM get_LastUsedSequence()";
};

// Raises NothingReturnedFromQuery when the database gives 0.
std::int64_t GetLastUsedSequence(DatabaseConnection& connection);

// The "sequence" resource: the stamp as 8 bytes, signed little-endian.
void ServeLastUsedSequence(const ServerDataContext& context);
