#include "RootServer/UploadDeploymentMetricsTask.h"

#include "RootServer/DeploymentMetricsCollectorTask.h"
#include "RootServer/MastheadCache.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DeploymentMetrics.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequester.h"
#include "Shared/Portable/Zendrel/HTTP/UnexpectedHTTPResponse.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <cctype>
#include <vector>

namespace {

constexpr std::int64_t MicrosecondsPerMinute = 60000000;
constexpr std::uint64_t MaximumDelayMinutes = 720;
constexpr std::size_t SaltBytes = 16;

ConfigurationString MetricsSetting(const char* variable, const char* defaultValue) {
  return ConfigurationString(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                             UTF8Ref("MetricsCollection"), UTF8Ref(std::string_view(variable)),
                             UTF8Ref(std::string_view(defaultValue)));
}

bool IsHTTPSURL(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

}  // namespace

std::string GetDeploymentMetricsSalt(DatabaseConnection& connection) {
  const UTF8Ref name(DeploymentMetricsSaltFieldName);
  if (const auto stored = FindAdminFieldByName(connection, name); stored && !stored->Empty())
    return stored->ToStdString();
  const std::string salt = HexOf(RandomBytes(SaltBytes));
  SetAdminFieldByName(connection, name, UTF8Ref(salt));
  return salt;
}

std::string MakeDeploymentIdentifier(std::string_view salt, std::uint64_t siteSerialNumber) {
  const std::string text = std::string(salt) + std::to_string(siteSerialNumber);
  return HashData(ConstData(std::string_view(text)), Crypto::EVP_sha256()).ToHexStdString();
}

std::string MakeDeploymentMetricsUploadDocument(DatabaseConnection& connection, std::string_view identifier) {
  const std::vector<DeploymentMetrics> rows = GetAllDeploymentMetrics(connection);
  UStringBuilder<UTF8> text;
  JSONWriter writer(text);
  writer.StartDocument().StartObject();
  writer.Key("serial").WriteString(UTF8Ref(identifier));
  writer.Key("metrics").StartArray();
  for (const DeploymentMetrics& row : rows) WriteDeploymentMetricsJSON(writer, row);
  writer.EndArray();
  writer.EndObject().EndDocument();
  return text.Text().ToStdString();
}

UploadDeploymentMetricsTask::UploadDeploymentMetricsTask(Event& stopEvent,
                                                         std::function<std::uint64_t()> siteSerialNumber)
    : stopEvent_(stopEvent), siteSerialNumber_(std::move(siteSerialNumber)) {}

UploadDeploymentMetricsTask::UploadDeploymentMetricsTask(Event& stopEvent, MastheadCache& mastheadCache)
    : UploadDeploymentMetricsTask(stopEvent, [&mastheadCache]() -> std::uint64_t {
        return GetMastheadSerialNumber(mastheadCache);
      }) {}

bool UploadDeploymentMetricsTask::ShouldUpload(DatabaseConnection& connection) {
  const ConfigurationString airgap(ConfigurationScope::ClientSetting, UTF8Ref("ORVServer"), UTF8Ref("AirgapMode"),
                                   UTF8Ref("Enabled"), UTF8Ref("0"));
  if (airgap.Value().View() != "0") return false;

  const auto collectedText = FindAdminField(connection, DeplMetricsCollectorLastRunFieldID);
  if (!collectedText) return false;
  const DateTime collected = ParseDateTime(collectedText->Ref());
  DateTime lastUpload;
  if (const auto uploadedText = FindAdminField(connection, DeplMetricsLastUploadFieldID))
    lastUpload = ParseDateTime(uploadedText->Ref());
  if (!lastUpload.Compare(collected)) return false;

  const std::uint64_t delayMinutes =
      MetricsSetting("UseRandomInterval", "1").Value().View() == "1" ? RandomBelowOrEqual(MaximumDelayMinutes) : 0;
  return !stopEvent_.Wait(static_cast<std::int64_t>(delayMinutes) * MicrosecondsPerMinute);
}

void UploadDeploymentMetricsTask::operator()(DatabaseConnection& connection) {
  if (!ShouldUpload(connection)) return;
  const ConfigurationString url = MetricsSetting("UploadURL", "");
  if (url.Value().Empty()) {
    if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("[UploadDeploymentMetricsTask] Upload URL is empty");
    return;
  }
  // The document names the deployment and describes it: never in the clear.
  if (!IsHTTPSURL(url.Value().View()))
    throw DeploymentMetricsUploadURLRefused("The metrics upload URL must be an https URL");

  const std::string identifier = MakeDeploymentIdentifier(GetDeploymentMetricsSalt(connection), siteSerialNumber_());
  const std::string document = MakeDeploymentMetricsUploadDocument(connection, identifier);

  HTTPHeaderMap headers;
  headers.Add(UTF8Ref("Content-Type"), UTF8Ref("application/json"));
  HTTPRequestOptions options;
  // A redirect could lead off https; it counts as a failed upload instead.
  options.followRedirects = false;
  const ConfigurationString certificates = MetricsSetting("CertificatePath", "");
  if (!certificates.Value().Empty()) options.caFile = certificates.Value().ToStdString();

  if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("[UploadDeploymentMetricsTask] Upload deployment metrics start");
  HTTPRequester requester;
  std::int32_t status = 200;
  try {
    requester.PostData(url.Value(), ConstData(std::string_view(document)), headers, nullptr, 0, options);
  } catch (const UnexpectedHTTPResponse& response) {
    status = response.GetStatusCode();
  }
  if (IsLogCategoryEnabled(UTF8Ref("debug"))) LogLine(UTF8Ref("debug")) << UTF8Ref("[UploadDeploymentMetricsTask] Upload deployment metrics end");
  if (status != 200) {
    // A status without a known phrase is named by its number, so the log says what came back.
    const UTF8Ref phrase = GetHTTPReasonPhrase(status);
    const std::string reason = phrase.Empty() ? std::to_string(status) : phrase.ToStdString();
    throw ExceptionPL(UTF8Ref("Error during metrics upload: " + reason));
  }
  SetAdminField(connection, DeplMetricsLastUploadFieldID, UTF8Ref(FormatDateTime(DateTime::NowLocal()).View()));
}

void UploadDeploymentMetricsTask::OnDatabaseConnectionFailed() {
  LogCurrentException(UTF8Ref("critical"), UTF8Ref("[UploadDeploymentMetricsTask] database error: "));
}

void UploadDeploymentMetricsTask::OnError() {
  LogCurrentException(UTF8Ref("critical"), UTF8Ref("[UploadDeploymentMetricsTask] error: "));
}

bool UploadDeploymentMetricsTask::IsDue() {
  const ConfigurationNumber minutes(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"),
                                    UTF8Ref("MetricsCollection"), UTF8Ref("UploadTaskCheckPeriod"), 15);
  return !stopEvent_.Wait(static_cast<std::int64_t>(minutes.Value()) * MicrosecondsPerMinute);
}
