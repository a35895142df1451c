#include "RootServer/LowFrequencyTasks.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ReadDatabaseConnectionParameters.h"
#include "Shared/Portable/DownloadManager/ServiceDownloadManager.h"
#include "Shared/Portable/Logging/TimingScope.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Tasks/TaskScheduler.h"
#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"
#include "Shared/Portable/Zendrel/OpenSSL/SiteAuthorizationRegistrars.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <array>
#include <string_view>

namespace {

constexpr std::uint64_t MicrosecondsPerHour = 3600000000ull;
constexpr std::int64_t MicrosecondsPerDay = 86400000000ll;

// X509_NAME_oneline's buffer: 2,048 characters and the terminator, which is
// also the column size of CERTIFICATES.Issuer.
constexpr int SubjectBufferSize = 2049;

}  // namespace

void ScheduleLowFrequencyTasks(TaskScheduler& scheduler, ServiceDownloadManager* downloads) {
  scheduler.AddTask(UTF8Ref("ORVRelay"), UTF8Ref("LowFrequencyTasks"), UTF8Ref("IntervalHour"))
      .SetSettingUnit(MicrosecondsPerHour)
      .SetDefaultInterval(24 * MicrosecondsPerHour)
      .SetName(UTF8Ref("LowFrequencyTasks"))
      .Schedule([downloads](Event&) { RunLowFrequencyTasks(downloads); });
}

void RunLowFrequencyTasks(ServiceDownloadManager* downloads) {
  MaybeCleanUpObsoleteCertificates(ReadDatabaseConnectionParameters());
  if (downloads != nullptr) MaybeCleanUpObsoleteDownloads(*downloads);
}

void MaybeCleanUpObsoleteCertificates(const DatabaseConnectionParameters& parameters) {
  const TimingScope timing("MaybeCleanUpObsoleteCertificates");
  const auto connection = DatabaseConnection::Create(parameters);
  if (!TrustAnchorFileMissing(SiteAuthorizationRegistrarFile(SiteAuthorizationRegistrar::A)))
    MarkObsoleteSiteSupportingCertificates(*connection, GetBuiltInRegistrarCertificateA().get());
  if (!TrustAnchorFileMissing(SiteAuthorizationRegistrarFile(SiteAuthorizationRegistrar::B)))
    MarkObsoleteSiteSupportingCertificates(*connection, GetBuiltInRegistrarCertificateB().get());
}

void MarkObsoleteSiteSupportingCertificates(DatabaseConnection& connection, x509_st* registrar) {
  std::array<char, SubjectBufferSize> subject{};
  Crypto::X509_NAME_oneline(Crypto::X509_get_subject_name(registrar), subject.data(), SubjectBufferSize);
  const UTF8Ref issuer{std::string_view(subject.data())};

  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<2048> first;
  SQLBindCharParameter<2048> second;
  first.Bind(statement, 1, issuer, false);
  second.Bind(statement, 2, issuer, false);
  // No row to mark is no failure.
  statement.ExecuteDirectHasRows(UTF8Ref(std::string_view(ObsoleteSiteSupportingCertificatesUpdate::Text)));
}

std::optional<std::int64_t> ObsoleteDownloadCutoff(std::int64_t now) {
  const ConfigurationNumber olderThanInDays(ConfigurationScope::ClientSetting, UTF8Ref("ORVRelay"),
                                            UTF8Ref("Downloads"), UTF8Ref("OlderThanInDays"), 60);
  const std::int32_t days = olderThanInDays.SignedValue();
  if (days <= 0) return std::nullopt;
  return now - days * MicrosecondsPerDay;
}

void MaybeCleanUpObsoleteDownloads(ServiceDownloadManager& downloads) {
  const TimingScope timing("MaybeCleanUpObsoleteDownloads");
  if (const auto cutoff = ObsoleteDownloadCutoff(GetCurrentUniversalTime())) downloads.SetObsoleteCutoff(*cutoff);
}
