// Builds the ODBC connection string of a data source with its login, port and
// instance as "KEY=value;" pairs. Each value is written so that the driver of
// the source's kind reads it as one value: no password can add or change an
// attribute. A value that cannot be written so is refused. The string holds
// the password in the clear: never log or show it.
#pragma once

#include "Shared/Database/DatabaseKind.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

// A value that the kind's driver would not read as one value (";", "{", "}"
// where it takes no braces, or NUL anywhere). The value is not carried: it
// may be a password.
class ConnectionStringValueRefused : public DebuggableException {};

class ODBCConnectionStringBuilder {
public:
  // The kind is found by asking the driver manager about the data source.
  ODBCConnectionStringBuilder(UTF8Ref dataSourceName, UTF8Ref user, UTF8Ref password, UTF8Ref port,
                              UTF8Ref instance);
  ODBCConnectionStringBuilder(DatabaseKind kind, UTF8Ref dataSourceName, UTF8Ref user, UTF8Ref password,
                              UTF8Ref port, UTF8Ref instance);

  DatabaseKind Kind() const noexcept { return kind_; }

  // The data source, then either the user and password or, on Relda without
  // a user, the local protocol; then the port (Relda only: the others take it
  // from the data source) and the instance, each when given.
  AutoUString<UTF8> GetConnectionString() const;

  // Appends "key=value;". SQL Server takes every value in braces with "}"
  // doubled; PostgreSQL takes braces only around the password; other values,
  // and every Relda value, are written as they are and must hold no ";",
  // "{" or "}".
  static void AppendAttribute(AutoUString<UTF8>& out, DatabaseKind kind, UTF8Ref key, UTF8Ref value);
  static void AppendPasswordAttribute(AutoUString<UTF8>& out, DatabaseKind kind, UTF8Ref key, UTF8Ref value);

private:
  DatabaseKind kind_;
  CopiedUString<UTF8> dataSourceName_;
  CopiedUString<UTF8> user_;
  CopiedUString<UTF8> password_;
  CopiedUString<UTF8> port_;
  CopiedUString<UTF8> instance_;
};
