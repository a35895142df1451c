// Builds an ODBC connection string piece by piece for one kind of server.
// Each value is written so that the kind's driver reads it as one value: no
// password or name can add or change an attribute; a value that cannot be
// written so is refused. The string holds the password in the clear: never
// log or show it.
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
  explicit ODBCConnectionStringBuilder(DatabaseKind kind) noexcept : kind_(kind) {}

  // Fixed text: keys, separators, driver names.
  void AppendText(UTF8Ref text) { text_.Append(text); }
  // A value: SQL Server takes every value in braces with "}" doubled; Relda
  // and PostgreSQL read values as they stand, so theirs must hold no ";",
  // "{" or "}".
  void AppendValue(UTF8Ref value);
  // A password: in braces for SQL Server and PostgreSQL, as it stands for
  // Relda.
  void AppendPassword(UTF8Ref value);
  // A value that the driver manager reads before any driver (the data source
  // name): never in braces, so it must hold no ";", "{" or "}".
  void AppendPlainValue(UTF8Ref value);
  // A value in braces with "}" doubled, for the attributes that every kind's
  // driver reads so.
  void AppendBracedValue(UTF8Ref value);

  DatabaseKind Kind() const noexcept { return kind_; }
  const AutoUString<UTF8>& Text() const noexcept { return text_; }

private:
  DatabaseKind kind_;
  AutoUString<UTF8> text_;
};
