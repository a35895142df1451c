// Sends every stored deployment metrics row to the collection endpoint
// ("Hestral Server"/"MetricsCollection"/"UploadURL", https only) as
// {"serial":<identifier>,"metrics":[...]} in one POST, once after each new
// collection and never in air-gap mode. The deployment is named only by a
// SHA-256 digest of its site serial number salted with a random value made
// once per deployment and kept in ADMINFIELDS, so the serial cannot be
// recovered from it. Settings are read anew at every check.
#pragma once

#include "Shared/Database/DatabaseTask.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Event;
class MastheadCache;

// The ADMINFIELDS name of the identifier's salt.
inline constexpr std::string_view DeploymentMetricsSaltFieldName = "DeplMetricsIdentifierSalt";

// The upload URL is not an https URL; nothing is sent.
class DeploymentMetricsUploadURLRefused : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// The deployment's salt, made from 16 random bytes (as hexadecimal text) and
// stored the first time it is asked for.
std::string GetDeploymentMetricsSalt(DatabaseConnection& connection);
// 64 lower-case hexadecimal digits: SHA-256 of the salt followed by the
// decimal serial number.
std::string MakeDeploymentIdentifier(std::string_view salt, std::uint64_t siteSerialNumber);
// {"serial":...,"metrics":[each row of DEPLOYMENT_METRICS in database order]}
std::string MakeDeploymentMetricsUploadDocument(DatabaseConnection& connection, std::string_view identifier);

class UploadDeploymentMetricsTask : public DatabaseTask {
public:
  // The site serial number of the cached action-site masthead (0 when it
  // names none); asked at each upload. The event must outlive the task.
  UploadDeploymentMetricsTask(Event& stopEvent, std::function<std::uint64_t()> siteSerialNumber);
  // The serial number of the cache's masthead; the cache must outlive the task.
  UploadDeploymentMetricsTask(Event& stopEvent, MastheadCache& mastheadCache);

  // True when air-gap mode is off ("ORVServer"/"AirgapMode"/"Enabled" exactly
  // "0") and a collection is recorded later than the last upload, after the
  // random delay of up to 12 hours when "UseRandomInterval" is exactly "1";
  // false when the stop event is set during that delay.
  bool ShouldUpload(DatabaseConnection& connection);

  // Only a 200 answer counts as delivered: it records DeplMetricsLastUpload.
  // Any other status raises "Error during metrics upload: {reasonPhrase}".
  void operator()(DatabaseConnection& connection) override;
  void OnDatabaseConnectionFailed() override;
  void OnError() override;
  // After "UploadTaskCheckPeriod" minutes (15 by default); false when stopped.
  bool IsDue() override;

private:
  Event& stopEvent_;
  std::function<std::uint64_t()> siteSerialNumber_;
};
