#include "Shared/Portable/Net/HTTPServerConfiguration.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Net/MaskURLForLog.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

constexpr std::int64_t MicrosecondsPerSecond = 1'000'000;
constexpr std::int64_t MicrosecondsPerDay = 86'400'000'000;

// Wall-clock microseconds of the last purge of any server of the process.
std::atomic<std::int64_t> lastPurgeTime{0};

class SettingsReader {
public:
  SettingsReader(UTF8Ref application, UTF8Ref section) : application_(application), section_(section) {}

  std::uint32_t Number(UTF8Ref name, std::uint32_t current) const {
    return ConfigurationNumber(ConfigurationScope::ClientSetting, application_, section_, name, current).Value();
  }
  void Read(UTF8Ref name, std::int32_t& field) const {
    field = static_cast<std::int32_t>(Number(name, static_cast<std::uint32_t>(field)));
  }
  void Read(UTF8Ref name, std::uint32_t& field) const { field = Number(name, field); }
  void Read(UTF8Ref name, bool& field) const { field = Number(name, field ? 1 : 0) != 0; }
  void ReadSeconds(UTF8Ref name, std::int64_t& microseconds) const {
    const auto seconds = Number(name, static_cast<std::uint32_t>(microseconds / MicrosecondsPerSecond));
    microseconds = std::int64_t{seconds} * MicrosecondsPerSecond;
  }
  void ReadPercent(UTF8Ref name, double& fraction) const {
    fraction = Number(name, static_cast<std::uint32_t>(fraction * 100)) / 100.0;
  }
  void Read(UTF8Ref name, AutoUString<UTF8>& field) const {
    field.Assign(ConfigurationString(ConfigurationScope::ClientSetting, application_, section_, name, field.Ref()).Value());
  }
  // FileLocation drops one trailing separator of a text longer than one character.
  void Read(UTF8Ref name, FileLocation& field) const {
    field = FileLocation(
        ConfigurationString(ConfigurationScope::ClientSetting, application_, section_, name, field.Path().Ref()).Value());
  }
  void Read(UTF8Ref name, std::optional<FileLocation>& field) const {
    const ConfigurationString text(ConfigurationScope::ClientSetting, application_, section_, name, UTF8Ref());
    if (text.Value().Empty())
      field.reset();
    else
      field = FileLocation(text.Value());
  }

private:
  UTF8Ref application_;
  UTF8Ref section_;
};

struct LocalTime {
  std::tm fields{};
  std::int32_t offsetSeconds = 0;
};

LocalTime LocalTimeOf(std::time_t seconds) {
  LocalTime local;
  ::localtime_r(&seconds, &local.fields);
  local.offsetSeconds = static_cast<std::int32_t>(local.fields.tm_gmtoff);
  return local;
}

Date LocalDateOf(const std::tm& fields) {
  return Date(static_cast<std::uint8_t>(fields.tm_mday), static_cast<std::uint32_t>(fields.tm_mon + 1),
              static_cast<std::uint32_t>(fields.tm_year + 1900));
}

bool IsDirectory(const FileLocation& location) {
  std::error_code error;
  return std::filesystem::is_directory(location.GetNativePath(), error);
}

bool AllDigits(std::string_view text) noexcept {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

HTTPServerConfiguration::HTTPServerConfiguration(UTF8Ref applicationName) { Read(applicationName); }

void HTTPServerConfiguration::Read(UTF8Ref applicationName) {
  const SettingsReader server(applicationName, "HTTPServer");
  server.Read("IsEnabled", enabled);
  server.Read("PortNumber", port);
  server.Read("MaxConnections", maxConnections);
  server.Read("HostName", hostName);
  server.Read("LogFilePath", logFile);
  server.Read("LogFileSizeLimit", logFileSizeLimit);
  server.Read("LogFileRotationLimit", logFileRotationLimit);
  server.Read("MaxRequestLineLength", maxRequestLineLength);
  server.ReadSeconds("ReadTimeOut", readTimeOutMicroseconds);
  server.ReadSeconds("WriteTimeOut", writeTimeOutMicroseconds);
  server.Read("ServerRootPath", serverRoot);
  server.Read("ThrottleKBPS", throttleKBPS);
  server.Read("UseSSLFlag", useTLS);
  server.Read("RequireTLS12", requireTLS12);
  server.Read("AllowSSLMixedMode", allowTLSMixedMode);
  server.Read("SSLCertificateFilePath", certificateFile);
  server.Read("SSLPrivateKeyFilePath", privateKeyFile);
  server.Read("DynamicThrottleEnabled", dynamicThrottleEnabled);
  server.Read("DynamicThrottleMaxKBPS", dynamicThrottleMaxKBPS);
  server.Read("DynamicThrottleMinKBPS", dynamicThrottleMinKBPS);
  server.ReadPercent("DynamicThrottlePercentage", dynamicThrottlePercentage);
  server.Read("HttpLogDirectoryPath", requestLogDirectory);
  server.Read("HttpLogExpirationDays", requestLogExpirationDays);
  server.Read("BindAddressList", bindAddressList);
  server.Read("UseKeepAlive", useKeepAlive);

  const SettingsReader relay(applicationName, "EDR");
  relay.Read("IsEnabled", relayEnabled);
  relay.Read("ConnectList", relayConnectList);
  relay.Read("DirectConnect", relayDirectConnect);
  relay.Read("UseProxySettings", relayUseProxySettings);
  relay.Read("MaxConnections", relayMaxConnections);
  relay.Read("NumThreads", relayThreads);
  relay.Read("NumQueueSlots", relayQueueSlots);
  relay.Read("InactivityTimeout", relayInactivityTimeout);
  relay.Read("UsageDBPath", relayUsageDatabase);
}

AutoUString<UTF8> RequestLogFileName(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
  char name[40];
  const int length = std::snprintf(name, sizeof name, "%04u%02u%02u.log", year, month, day);
  return AutoUString<UTF8>(UTF8Ref(std::string_view(name, static_cast<std::size_t>(length))));
}

AutoUString<UTF8> FormatRequestLogLine(std::int64_t localSeconds, std::int32_t offsetSeconds, UTF8Ref method,
                                       UTF8Ref url, const IPAddress& clientAddress) {
  const std::time_t seconds = static_cast<std::time_t>(localSeconds);
  std::tm fields{};
  ::gmtime_r(&seconds, &fields);
  const std::uint32_t offset = static_cast<std::uint32_t>(offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
  char head[80];
  const int length = std::snprintf(
      head, sizeof head, "%04u-%02u-%02u %02u:%02u:%02u %c%02u%02u", static_cast<unsigned>(fields.tm_year + 1900),
      static_cast<unsigned>(fields.tm_mon + 1), static_cast<unsigned>(fields.tm_mday),
      static_cast<unsigned>(fields.tm_hour), static_cast<unsigned>(fields.tm_min),
      static_cast<unsigned>(fields.tm_sec), offsetSeconds < 0 ? '-' : '+', offset / 60, offset % 60);
  AutoUString<UTF8> line(UTF8Ref(std::string_view(head, static_cast<std::size_t>(length))));
  line.Append(UTF8Ref(" -- "));
  line.Append(FormatIPAddress(clientAddress).Ref());
  line.Append(' ');
  line.Append(method);
  line.Append(' ');
  line.Append(url);
  line.Append('\n');
  return line;
}

void HTTPServerConfiguration::WriteRequestLog(UTF8Ref method, UTF8Ref url, const IPAddress& clientAddress) const {
  try {
    if (!requestLogDirectory || !IsDirectory(*requestLogDirectory)) return;
    PurgeRequestLogs(*requestLogDirectory);
    const LocalTime now = LocalTimeOf(static_cast<std::time_t>(GetCurrentUniversalTime() / MicrosecondsPerSecond));
    std::tm fields = now.fields;
    const std::int64_t localSeconds = static_cast<std::int64_t>(::timegm(&fields));
    const AutoUString<UTF8> line =
        FormatRequestLogLine(localSeconds, now.offsetSeconds, method, MaskURLForLog(URLInfo(url)).Ref(), clientAddress);
    const Date today = LocalDateOf(now.fields);
    const FileLocation file(*requestLogDirectory, RequestLogFileName(today.year, today.month, today.day).Ref());
    std::ofstream stream(file.GetNativePath(), std::ios::binary | std::ios::app);
    stream.write(line.Begin(), static_cast<std::streamsize>(line.Length()));
  } catch (...) {
    // A request never depends on its log line.
  }
}

void HTTPServerConfiguration::PurgeRequestLogs(const FileLocation& directory) const {
  try {
    const std::int64_t now = GetCurrentUniversalTime();
    std::int64_t last = lastPurgeTime.load();
    if (now - last <= MicrosecondsPerDay || !lastPurgeTime.compare_exchange_strong(last, now)) return;
    if (requestLogExpirationDays == 0) return;
    const LocalTime local = LocalTimeOf(static_cast<std::time_t>(now / MicrosecondsPerSecond));
    const Date today = LocalDateOf(local.fields);
    PurgeRequestLogsOn(directory, requestLogExpirationDays, today.year, today.month, today.day);
  } catch (...) {
    // A purge that cannot run is tried again the next day.
  }
}

void PurgeRequestLogsOn(const FileLocation& directory, std::int32_t expirationDays, std::uint32_t year,
                        std::uint32_t month, std::uint32_t day) {
  namespace fs = std::filesystem;
  const std::int64_t today = Date(static_cast<std::uint8_t>(day), month, year).DayNumber();
  std::error_code error;
  fs::directory_iterator entries(directory.GetNativePath(), error);
  if (error) return;
  for (const fs::directory_entry& entry : entries) {
    std::error_code entryError;
    if (entry.is_directory(entryError) || entryError) continue;
    const std::string name = entry.path().filename().string();
    if (name.size() != 12 || !AllDigits(std::string_view(name).substr(0, 8))) continue;
    const auto number = [&](std::size_t at, std::size_t count) {
      return static_cast<std::uint32_t>(std::stoul(name.substr(at, count)));
    };
    const Date date(static_cast<std::uint8_t>(number(6, 2)), number(4, 2), number(0, 4));
    if (!date.IsValid() ||
        !EqualsIgnoringCase(RequestLogFileName(date.year, date.month, date.day).Ref(), UTF8Ref(name)))
      continue;
    const std::int64_t age = today - date.DayNumber();
    if (age > expirationDays || age < 0) fs::remove(entry.path(), entryError);
  }
}
