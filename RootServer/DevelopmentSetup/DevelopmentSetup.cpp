// hestral-dev-setup: prepares a machine-local root server for development and
// tests, once the private PostgreSQL cluster runs and scripts/dev-credentials
// has made the local development PKI. It writes the settings into the hive
// named by ORV_REGISTRY, creates the server database when missing, stores the
// server signing and client CA certificates and a signed action-site masthead
// in it, and writes the two keys sealed under the machine key named by
// ORV_MACHINE_KEY. Every step leaves what is already there, so a second run
// changes nothing. Nothing it makes is fit for any real deployment.
//
//   hestral-dev-setup STATE-FOLDER HTTP-PORT DATABASE-PORT
//
// STATE-FOLDER holds "pki" (the credentials) and "postgres-password" (the
// cluster's superuser password); the server's folders are made beneath it.
#include "RootServer/ExpectedDatabaseVersion.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseConnectionParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Schema/PostgreSQLDatabaseCreation.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Settings/ObfuscatePasswordText.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateFiles.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Zendrel/OpenSSL/SMIMESignedMessage.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/RESTAPI/ClientCACertificate.h"
#include "Shared/Sites/ReplicationServers.h"
#include "Shared/Sites/ServerSigningCertificates.h"

#include <openssl/obj_mac.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// The server database and its login; the login is the cluster's superuser,
// which only this machine's loopback reaches.
constexpr char DatabaseName[] = "hestral";
constexpr char DatabaseUser[] = "hestral";
constexpr char DataSourceName[] = "ORV_ovhestral";

struct Setup {
  fs::path state;
  std::string httpPort;
  std::string databasePort;

  fs::path Pki(const char* name) const { return state / "pki" / name; }
  fs::path Folder(const char* name) const {
    const fs::path folder = state / name;
    fs::create_directories(folder);
    return folder;
  }
};

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteText(ConfigurationScope scope, const char* app, const char* mod, const char* var, const std::string& value) {
  ConfigurationString setting(scope, UTF8Ref(std::string_view(app)), UTF8Ref(std::string_view(mod)),
                              UTF8Ref(std::string_view(var)), UTF8Ref());
  if (setting.Value() != UTF8Ref(value)) setting.Write(UTF8Ref(value));
}

// Whether the stored, protected value opens to the password.
bool StoresPassword(UTF8Ref stored, const std::string& password) {
  try {
    return !stored.Empty() && DeobfuscatePasswordText(stored).Ref() == UTF8Ref(password);
  } catch (const std::exception&) {
    return false;
  }
}

void WriteServerSetting(const char* mod, const char* var, const std::string& value) {
  WriteText(ConfigurationScope::CompanyKey, "Hestral Server", mod, var, value);
}

void WriteRelaySetting(const char* mod, const char* var, const std::string& value) {
  WriteText(ConfigurationScope::ClientSetting, "ORVRelay", mod, var, value);
}

// The values an installation writes, the database login, the trust settings
// that make the development PKI's root and registrar those of an action-site
// masthead, and the HTTP servers on loopback only.
void WriteSettings(const Setup& setup, const std::string& databasePassword) {
  WriteServerSetting("", "HestralServerFolder", setup.Folder("server").string());
  WriteServerSetting("", "Port", setup.httpPort);
  WriteServerSetting("", "wwwRootFolder", setup.Folder("wwwrootorv").string());
  WriteServerSetting("GlobalOptions", "StoragePath", setup.Folder("storage").string());
  WriteServerSetting("Installer", "Hostname", "127.0.0.1");
  WriteServerSetting("GatherService", "DownloadMirror URL", "http://127.0.0.1:" + setup.httpPort + "/");
  WriteServerSetting("Brathe", "BufferDir", setup.Folder("brathe-buffer").string());
  WriteServerSetting("Brathe", "DataDirectoryPath", setup.Folder("brathe-data").string());
  WriteServerSetting("Tamsel", "DataDirectoryPath", setup.Folder("tamsel-data").string());

  WriteServerSetting("Database", "DSN", DataSourceName);
  WriteServerSetting("Database", "User", DatabaseUser);
  ConfigurationString stored(ConfigurationScope::CompanyKey, "Hestral Server", "Database", "Password", "");
  if (!StoresPassword(stored.Value(), databasePassword))
    stored.Write(ObfuscatePasswordText(UTF8Ref(databasePassword)).Ref());

  WriteServerSetting("Certificates", "MainRootFile", setup.Pki("root.der").string());
  WriteServerSetting("Certificates", "SHA1RootFile", setup.Pki("no-sha1-root.der").string());
  WriteServerSetting("Certificates", "EnterpriseRegistrarPrefix", "No Enterprise Registrar:");
  WriteServerSetting("Certificates", "ActionRegistrarPrefix", "Local Development Registrar");
  WriteServerSetting("Certificates", "TestRegistrarName", "No Test Registrar");
  WriteServerSetting("Certificates", "ConsumerRegistrarName", "No Consumer Registrar");

  WriteRelaySetting("HTTPServer", "PortNumber", setup.httpPort);
  WriteRelaySetting("HTTPServer", "BindAddressList", "127.0.0.1");
  WriteRelaySetting("HTTPServer", "AllowSSLMixedMode", "1");
  WriteRelaySetting("HTTPServer", "ServerRootPath", setup.Folder("wwwroot").string());
  WriteRelaySetting("HTTPServer", "LogFilePath", (setup.Folder("logs") / "logfile.txt").string());
  WriteText(ConfigurationScope::ClientSetting, "APIServer", "HTTPServer", "BindAddressList", "127.0.0.1");
}

DatabaseConnectionParameters ClusterParameters(const Setup& setup, const std::string& password, const char* database) {
  return DatabaseConnectionParameters(UTF8Ref("127.0.0.1"), DatabaseKind::PostgreSQL, UTF8Ref(DatabaseUser),
                                      UTF8Ref(password), UTF8Ref(std::string_view(database)),
                                      UTF8Ref(setup.databasePort), UTF8Ref());
}

bool HasRows(DatabaseConnection& connection, const char* sql) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(UTF8Ref(std::string_view(sql)));
  return statement.Fetch();
}

// The masthead of the development action site, signed by the site key under
// SHA-1 and SHA-256 with the registrar as a further certificate.
std::string SignedMasthead(const Setup& setup) {
  const std::string content =
      "X-Remedo-Site-Name: actionsite\n"
      "X-Remedo-Site-Gather-URL: http://127.0.0.1:" + setup.httpPort + "/cgi-bin/ovgather.exe?c=actionsite\n"
      "Organization: Local Development Only\n"
      "Content-Type: multipart/related; boundary=\"masthead\"; type=\"Application/x-Remedo-Site-Masthead\"\n"
      "\n"
      "--masthead\n"
      "Content-Type: text/plain\n"
      "\n"
      "Local development action site - not for any real deployment\n"
      "--masthead--";
  const AutoX509 site = ReadCertificatePEMFile(FileLocation(UTF8Ref(setup.Pki("site.pem").string())));
  const AutoEVPKey key = ReadPrivateKeyFile(FileLocation(UTF8Ref(setup.Pki("site.key").string())), false);
  const AutoX509 registrar = ReadCertificatePEMFile(FileLocation(UTF8Ref(setup.Pki("registrar.pem").string())));
  AutoX509Stack further;
  further.Push(registrar.get());
  return MakeSignedMessage(ConstData(content), MessageSigner{site.get(), {NID_sha1, NID_sha256}}, key.get(),
                           further.Get());
}

void StoreFieldUnlessPresent(DatabaseConnection& connection, UTF8Ref name, const std::string& contents) {
  if (!FindAdminFieldByName(connection, name)) SetAdminFieldByName(connection, name, UTF8Ref(contents));
}

void WriteKeyUnlessPresent(const Setup& setup, const char* pem, const FileLocation& target) {
  if (target.GetAttributes() != INVALID_FILE_ATTRIBUTES) return;
  const AutoEVPKey key = ReadPrivateKeyFile(FileLocation(UTF8Ref(setup.Pki(pem).string())), false);
  WritePrivateKeyFile(key.get(), target, true);
}

void SetUpDatabase(const Setup& setup, const std::string& password) {
  {
    DatabaseConnection cluster(ClusterParameters(setup, password, "postgres"));
    if (!HasRows(cluster, "select 1 from pg_database where datname = 'hestral'"))
      CreatePostgreSQLDatabase(ClusterParameters(setup, password, "postgres"), DatabaseName);
  }
  DatabaseConnection connection(ClusterParameters(setup, password, DatabaseName));
  if (!HasRows(connection, "select 1 from DBINFO")) {
    ODBCStatement statement(connection.GetODBCConnection());
    statement.ExecuteDirect(UTF8Ref("SELECT * FROM update_dbinfo('" + std::string(ExpectedDatabaseVersion) + "', 0)"));
  }
  // This server as the deployment's only root server, named by loopback.
  if (GetReplicationServers(connection).count(0) == 0) {
    ReplicationServer self;
    self.dns.Assign(UTF8Ref("127.0.0.1"));
    self.url.Assign(UTF8Ref("http://127.0.0.1:" + setup.httpPort + "/"));
    self.interval = 300'000'000;
    UpdateReplicationServers(connection, {{0, self}});
  }
  StoreFieldUnlessPresent(connection, ServerSigningCertificateFieldName(connection).Ref(),
                          ReadWholeFile(setup.Pki("signing.pem")));
  StoreFieldUnlessPresent(connection, ClientCACertificateFieldName(connection).Ref(),
                          ReadWholeFile(setup.Pki("clientca.pem")));
  if (!FindAdminField(connection, 0)) SetAdminField(connection, 0, UTF8Ref(SignedMasthead(setup)));

  const FileLocation storage(UTF8Ref(setup.Folder("storage").string()));
  WriteKeyUnlessPresent(setup, "signing.key", GetEncryptedServerSigningKeyPath(storage));
  WriteKeyUnlessPresent(setup, "clientca.key", FileLocation(storage, UTF8Ref("EncryptedClientCAKey")));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: hestral-dev-setup STATE-FOLDER HTTP-PORT DATABASE-PORT\n";
    return 2;
  }
  // The defaults name the machine's real hive and key; a development set-up
  // never writes those.
  if (std::getenv("ORV_REGISTRY") == nullptr || std::getenv("ORV_MACHINE_KEY") == nullptr) {
    std::cerr << "hestral-dev-setup: set ORV_REGISTRY and ORV_MACHINE_KEY to files of the state folder\n";
    return 2;
  }
  try {
    const Setup setup{fs::absolute(argv[1]), argv[2], argv[3]};
    InitializeOpenSSL(false);
    std::string password = ReadWholeFile(setup.state / "postgres-password");
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
    WriteSettings(setup, password);
    SetUpDatabase(setup, password);
  } catch (const std::exception& error) {
    std::cerr << "hestral-dev-setup: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
