#include "tests/Support/RecordingConnection.h"

#include "Shared/Database/DatabaseConnectionParameters.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

const char* const SQLServerDriver = "Hestral Recording SQL Server";
const char* const ReldaDriver = "Hestral Recording Relda";

void* DriverSymbol(const char* name) {
  // The same file the driver manager loads, so the same copy of its record.
  static void* const library = ::dlopen(HESTRAL_RECORDING_DRIVER, RTLD_NOW);
  if (library == nullptr) throw std::runtime_error(std::string("cannot load the recording driver: ") + ::dlerror());
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) throw std::runtime_error(std::string("recording driver lacks ") + name);
  return symbol;
}

}  // namespace

DatabaseConnectionParameters RecordingConnection::Parameters(DatabaseKind kind) {
  switch (kind) {
    case DatabaseKind::SQLServer:
      return DatabaseConnectionParameters(std::string_view(SQLServerDataSource), "", "", "", "");
    case DatabaseKind::Relda: return DatabaseConnectionParameters(std::string_view(ReldaDataSource), "", "", "", "");
    case DatabaseKind::PostgreSQL: break;
  }
  throw std::invalid_argument("PostgreSQL runs for real: use the test server");
}

RecordingConnection::RecordingConnection(DatabaseKind kind) : connection_(DatabaseConnection::Create(Parameters(kind))) {
  if (connection_->GetDatabaseKind() != kind) throw std::runtime_error("the recording data sources are not set up");
  TakeStatements();
}

std::vector<std::string> RecordingConnection::TakeStatements() {
  using Take = std::size_t (*)(std::vector<std::string>*);
  std::vector<std::string> statements;
  reinterpret_cast<Take>(DriverSymbol("HestralRecordingDriverTake"))(&statements);
  return statements;
}

void RecordingConnection::FailNext(const std::string& sqlState, int nativeError, const std::string& message) {
  using FailNext = void (*)(const char*, int, const char*);
  reinterpret_cast<FailNext>(DriverSymbol("HestralRecordingDriverFailNext"))(sqlState.c_str(), nativeError,
                                                                             message.c_str());
}

std::string RecordingConnection::DriverSections() {
  return std::string("[") + SQLServerDriver + "]\nDriver=" + HESTRAL_RECORDING_DRIVER + "\n\n[" + ReldaDriver +
         "]\nDriver=" + HESTRAL_RECORDING_DRIVER + "\n\n";
}

std::string RecordingConnection::DataSourceSections() {
  return std::string("[") + SQLServerDataSource + "]\nDriver=" + SQLServerDriver + "\n\n[" + ReldaDataSource +
         "]\nDriver=" + ReldaDriver + "\n\n";
}
