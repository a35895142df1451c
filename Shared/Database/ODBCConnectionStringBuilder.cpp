#include "Shared/Database/ODBCConnectionStringBuilder.h"

#include "Shared/Database/DataSourceKind.h"

#include <string_view>

namespace {

void AppendBraced(AutoUString<UTF8>& out, UTF8Ref key, UTF8Ref value) {
  const std::string_view text = value.View();
  if (text.find('\0') != std::string_view::npos) throw ConnectionStringValueRefused();
  out.Append(key);
  out.Append("={");
  for (std::size_t start = 0;;) {
    const std::size_t brace = text.find('}', start);
    if (brace == std::string_view::npos) {
      out.Append(UTF8Ref(text.substr(start)));
      break;
    }
    out.Append(UTF8Ref(text.substr(start, brace + 1 - start)));
    out.Append('}');
    start = brace + 1;
  }
  out.Append("};");
}

void AppendAsIs(AutoUString<UTF8>& out, UTF8Ref key, UTF8Ref value) {
  if (value.View().find_first_of(std::string_view(";{}\0", 4)) != std::string_view::npos)
    throw ConnectionStringValueRefused();
  out.Append(key);
  out.Append('=');
  out.Append(value);
  out.Append(';');
}

}  // namespace

ODBCConnectionStringBuilder::ODBCConnectionStringBuilder(UTF8Ref dataSourceName, UTF8Ref user, UTF8Ref password,
                                                         UTF8Ref port, UTF8Ref instance)
    : ODBCConnectionStringBuilder(GetDataSourceDatabaseKind(dataSourceName), dataSourceName, user, password, port,
                                  instance) {}

ODBCConnectionStringBuilder::ODBCConnectionStringBuilder(DatabaseKind kind, UTF8Ref dataSourceName, UTF8Ref user,
                                                         UTF8Ref password, UTF8Ref port, UTF8Ref instance)
    : kind_(kind),
      dataSourceName_(dataSourceName),
      user_(user),
      password_(password),
      port_(port),
      instance_(instance) {}

void ODBCConnectionStringBuilder::AppendAttribute(AutoUString<UTF8>& out, DatabaseKind kind, UTF8Ref key,
                                                  UTF8Ref value) {
  switch (kind) {
    case DatabaseKind::SQLServer: AppendBraced(out, key, value); return;
    case DatabaseKind::Relda:
    case DatabaseKind::PostgreSQL: AppendAsIs(out, key, value); return;
  }
}

void ODBCConnectionStringBuilder::AppendPasswordAttribute(AutoUString<UTF8>& out, DatabaseKind kind, UTF8Ref key,
                                                          UTF8Ref value) {
  switch (kind) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::PostgreSQL: AppendBraced(out, key, value); return;
    case DatabaseKind::Relda: AppendAsIs(out, key, value); return;
  }
}

AutoUString<UTF8> ODBCConnectionStringBuilder::GetConnectionString() const {
  AutoUString<UTF8> out;
  // Drivers look a data source up by its name as written, braces included.
  AppendAsIs(out, "DSN", dataSourceName_);
  if (!user_.Empty()) {
    AppendAttribute(out, kind_, "UID", user_);
    AppendPasswordAttribute(out, kind_, "PWD", password_);
  } else if (kind_ == DatabaseKind::Relda) {
    out.Append("Protocol=IPC;");
  }
  if (kind_ == DatabaseKind::Relda && !port_.Empty()) AppendAttribute(out, kind_, "Port", port_);
  if (!instance_.Empty()) AppendAttribute(out, kind_, "Instance", instance_);
  return out;
}
