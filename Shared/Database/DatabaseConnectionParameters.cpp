#include "Shared/Database/DatabaseConnectionParameters.h"

#include "Shared/Database/DataSourceKind.h"
#include "Shared/Database/ODBCConnectionStringBuilder.h"

namespace {

const UTF8Ref NativeClientDriver = "SQL Server Native Client 11.0";
const UTF8Ref ReldaDefaultDatabase = "ZEREZ";
const UTF8Ref DefaultDatabase = "OVHestral";

bool IsLocalServerName(UTF8Ref server) { return server == UTF8Ref("localhost") || server == UTF8Ref("127.0.0.1"); }

// The client library's option naming the program, its value in single
// quotes with "\" and "'" escaped by a backslash.
AutoUString<UTF8> FormatApplicationNameOption(UTF8Ref value) {
  AutoUString<UTF8> quoted(UTF8Ref("application_name='"));
  for (const char c : value.View()) {
    if (c == '\\' || c == '\'') quoted.Append('\\');
    quoted.Append(c);
  }
  quoted.Append('\'');
  return quoted;
}

}  // namespace

DatabaseConnectionParameters::DatabaseConnectionParameters(UTF8Ref dataSourceName, UTF8Ref user, UTF8Ref password,
                                                           UTF8Ref port, UTF8Ref instance)
    : dataSourceName_(dataSourceName),
      user_(user),
      password_(password),
      port_(port),
      instance_(instance),
      localServer_(false),
      useDataSource_(true),
      kind_(GetDataSourceDatabaseKind(dataSourceName)) {}

DatabaseConnectionParameters::DatabaseConnectionParameters(UTF8Ref server, DatabaseKind kind, UTF8Ref user,
                                                           UTF8Ref password, UTF8Ref databaseName, UTF8Ref port,
                                                           UTF8Ref instance)
    : databaseName_(databaseName),
      server_(server),
      user_(user),
      password_(password),
      port_(port),
      instance_(instance),
      localServer_(IsLocalServerName(server)),
      useDataSource_(false),
      kind_(kind) {}

AutoUString<UTF8> DatabaseConnectionParameters::GetConnectionString() const {
  const bool nativeClient = kind_ == DatabaseKind::SQLServer && IsODBCDriverInstalled(NativeClientDriver);
  const bool catalogued = localServer_ && kind_ == DatabaseKind::Relda && !user_.Empty();
  ODBCConnectionStringBuilder out(kind_);

  // The source.
  if (useDataSource_) {
    out.AppendText("DSN=");
    out.AppendPlainValue(dataSourceName_);
  } else if (catalogued) {
    out.AppendText("DSN=");
    out.AppendPlainValue(databaseName_.Empty() ? ReldaDefaultDatabase : UTF8Ref(databaseName_));
    out.AppendText(";CurrentSchema=DBO;CurrentFunctionPath=DBO");
  } else {
    switch (kind_) {
      case DatabaseKind::SQLServer:
        out.AppendText(nativeClient ? UTF8Ref("Driver={SQL Server Native Client 11.0};Server=")
                                    : UTF8Ref("Driver=SQL Server;Server="));
        if (port_.Empty()) {
          out.AppendValue(server_);
        } else {
          AutoUString<UTF8> serverAndPort(server_.Ref());
          serverAndPort.Append(',');
          serverAndPort.Append(port_);
          out.AppendValue(serverAndPort);
        }
        break;
      case DatabaseKind::Relda:
        out.AppendText("Driver={Nerith Relda ODBC Driver - ReldaCOPY1};CurrentSchema=DBO;CurrentFunctionPath=DBO;"
                       "Hostname=");
        out.AppendValue(server_);
        break;
      case DatabaseKind::PostgreSQL:
        out.AppendText("Driver={PostgreSQL Unicode};Server=");
        out.AppendValue(server_);
        if (!port_.Empty()) {
          out.AppendText(";Port=");
          out.AppendValue(port_);
        }
        break;
    }
  }

  // The login.
  if (!user_.Empty()) {
    out.AppendText(";UID=");
    out.AppendValue(user_);
    out.AppendText(";PWD=");
    out.AppendPassword(password_);
  } else if (kind_ == DatabaseKind::Relda) {
    out.AppendText(";Protocol=IPC");
  } else if (nativeClient && !useDataSource_) {
    out.AppendText(";Trusted_Connection=yes");
  }

  // The database and, on Relda, the port; a catalogued source names both.
  if (!catalogued) {
    if (!databaseName_.Empty()) {
      out.AppendText(";Database=");
      out.AppendValue(databaseName_);
    } else if (!useDataSource_) {
      out.AppendText(";Database=");
      out.AppendValue(kind_ == DatabaseKind::Relda ? ReldaDefaultDatabase : DefaultDatabase);
    }
    if (kind_ == DatabaseKind::Relda && !port_.Empty()) {
      out.AppendText(";Port=");
      out.AppendValue(port_);
    }
  }

  // bytea columns are read as long binary data, as the other kinds' image
  // columns are, whatever the data source says.
  if (kind_ == DatabaseKind::PostgreSQL) out.AppendText(";ByteaAsLongVarBinary=1");

  if (!applicationName_.Empty()) {
    switch (kind_) {
      case DatabaseKind::SQLServer:
      case DatabaseKind::Relda:
        out.AppendText(";APP=");
        out.AppendValue(applicationName_);
        break;
      case DatabaseKind::PostgreSQL:
        // The driver hands "pqopt" to the client library, in braces.
        out.AppendText(";pqopt=");
        out.AppendBracedValue(FormatApplicationNameOption(applicationName_));
        break;
    }
  }
  if (!instance_.Empty() && kind_ != DatabaseKind::PostgreSQL) {
    out.AppendText(";Instance=");
    out.AppendValue(instance_);
  }
  if (!extraOptions_.Empty()) {
    out.AppendText(";");
    out.AppendText(extraOptions_);
  }
  return out.Text();
}
