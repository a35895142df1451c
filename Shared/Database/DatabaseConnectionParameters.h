// The settings of one database connection and the ODBC connection string
// made from them. The kind is fixed when the parameters are made: from the
// data source's driver (DSN form) or as given (driver form). The password is
// held in the clear while in memory: never log the parameters or the string.
#pragma once

#include "Shared/Database/DatabaseKind.h"
#include "Shared/Portable/Text/AutoUString.h"

class DatabaseConnectionParameters {
public:
  // DSN form: the kind is asked of the driver manager.
  DatabaseConnectionParameters(UTF8Ref dataSourceName, UTF8Ref user, UTF8Ref password, UTF8Ref port,
                               UTF8Ref instance);
  // Driver form.
  DatabaseConnectionParameters(UTF8Ref server, DatabaseKind kind, UTF8Ref user, UTF8Ref password,
                               UTF8Ref databaseName, UTF8Ref port, UTF8Ref instance);

  // The ODBC connection string. Asks the driver manager each time whether
  // the SQL Server native client driver is installed. Raises
  // ConnectionStringValueRefused for a value that the kind's driver could
  // not read as one value.
  AutoUString<UTF8> GetConnectionString() const;

  DatabaseKind Kind() const noexcept { return kind_; }
  bool IsLocalServer() const noexcept { return localServer_; }
  bool UsesDataSource() const noexcept { return useDataSource_; }
  UTF8Ref DatabaseName() const noexcept { return databaseName_; }
  UTF8Ref Server() const noexcept { return server_; }
  UTF8Ref DataSourceName() const noexcept { return dataSourceName_; }
  UTF8Ref User() const noexcept { return user_; }
  UTF8Ref Port() const noexcept { return port_; }
  UTF8Ref Instance() const noexcept { return instance_; }
  UTF8Ref ApplicationName() const noexcept { return applicationName_; }
  UTF8Ref ExtraOptions() const noexcept { return extraOptions_; }

  void SetDatabaseName(UTF8Ref name) { databaseName_.Assign(name); }
  // Reported to the server as the connecting program.
  void SetApplicationName(UTF8Ref name) { applicationName_.Assign(name); }
  // Further "key=value" pairs, appended as they stand: they come from the
  // administrator's configuration, never from a request.
  void SetExtraOptions(UTF8Ref options) { extraOptions_.Assign(options); }

private:
  AutoUString<UTF8> databaseName_;
  AutoUString<UTF8> server_;
  AutoUString<UTF8> dataSourceName_;
  AutoUString<UTF8> user_;
  AutoUString<UTF8> password_;
  AutoUString<UTF8> port_;
  AutoUString<UTF8> instance_;
  bool localServer_ = false;
  bool useDataSource_ = false;
  AutoUString<UTF8> applicationName_;
  AutoUString<UTF8> extraOptions_;
  DatabaseKind kind_;
};
