// The settings of one HTTP server (section "HTTPServer") and of the tunnelling
// relay that rides along with it (section "EDR"), read as client settings of
// the caller's application. Every read takes the field's current value as its
// default, so re-reading with a value absent leaves that field as it was.
// Also writes the daily request log that the settings name.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <memory>
#include <optional>

struct CertificateAndKey;
struct IPAddress;

struct HTTPServerConfiguration {
  // The defaults, then Read.
  explicit HTTPServerConfiguration(UTF8Ref applicationName);

  // Reads every setting again into the fields.
  void Read(UTF8Ref applicationName);

  // Appends one line for a dispatched request, its URL masked for logs, to
  // today's request log: nothing when no request-log directory is set or it
  // does not exist. Never raises.
  void WriteRequestLog(UTF8Ref method, UTF8Ref url, const IPAddress& clientAddress) const;
  // Deletes the request logs of the directory that are older than
  // requestLogExpirationDays (or dated in the future); at most once a day per
  // process, whatever the directory. Never raises.
  void PurgeRequestLogs(const FileLocation& directory) const;

  bool enabled = true;
  std::int32_t port = 52311;
  // Readers plus in-flight requests above which no connection is accepted.
  std::uint32_t maxConnections = 2048;
  AutoUString<UTF8> hostName;
  // ";"-separated addresses to listen on; empty: the unspecified address.
  AutoUString<UTF8> bindAddressList;
  FileLocation logFile{UTF8Ref("logfile.txt")};
  std::int32_t logFileSizeLimit = 52'428'800;
  std::int32_t logFileRotationLimit = 10;
  // The longest request or header line, in bytes.
  std::int32_t maxRequestLineLength = 32768;
  std::int64_t readTimeOutMicroseconds = 60'000'000;
  std::int64_t writeTimeOutMicroseconds = 300'000'000;
  FileLocation serverRoot{UTF8Ref("wwwroot")};
  std::int32_t throttleKBPS = 0;
  bool useTLS = false;
  bool requireTLS12 = false;
  // TLS or plain per connection, by the first byte the client sends.
  bool allowTLSMixedMode = false;
  AutoUString<UTF8> tlsCipherList{UTF8Ref("HIGH:!ADH:!AECDH:!kDH:!kECDH:!PSK:!SRP")};
  FileLocation certificateFile{UTF8Ref("certfile.pem")};
  FileLocation privateKeyFile{UTF8Ref("private.key")};
  bool dynamicThrottleEnabled = false;
  std::int32_t dynamicThrottleMaxKBPS = 0;
  std::int32_t dynamicThrottleMinKBPS = 0;
  // A fraction: 0.5 is half of the measured bandwidth.
  double dynamicThrottlePercentage = 0;
  // Used when certificateFile does not exist; supplied by the program.
  std::shared_ptr<const CertificateAndKey> tlsCredentials;
  // File downloads served at once beyond which a file request answers 503; 0: no limit.
  std::uint64_t countedDownloadLimit = 0;
  std::optional<FileLocation> requestLogDirectory;
  std::int32_t requestLogExpirationDays = 0;
  bool useKeepAlive = true;
  // The default handler serves files from serverRoot; off: it answers 501.
  bool fileServing = true;

  bool relayEnabled = false;
  AutoUString<UTF8> relayConnectList;
  bool relayDirectConnect = true;
  bool relayUseProxySettings = false;
  std::int32_t relayMaxConnections = 2048;
  std::int32_t relayThreads = 4;
  std::int32_t relayQueueSlots = 128;
  std::int32_t relayInactivityTimeout = 60;
  FileLocation relayUsageDatabase{UTF8Ref("Usage.db")};
};

// The name of the request log of a local date: "%04u%02u%02u.log".
AutoUString<UTF8> RequestLogFileName(std::uint32_t year, std::uint32_t month, std::uint32_t day);
// One request-log line for a local time and its offset from UTC in seconds:
// "2024-01-02 03:04:05 +0100 -- 10.1.2.3 GET /masthead" and LF. The URL is
// written as given: mask it first.
AutoUString<UTF8> FormatRequestLogLine(std::int64_t localSeconds, std::int32_t offsetSeconds, UTF8Ref method,
                                       UTF8Ref url, const IPAddress& clientAddress);
// The purge of one directory on a given local date, without the once-a-day
// limit; what PurgeRequestLogs does when it runs.
void PurgeRequestLogsOn(const FileLocation& directory, std::int32_t expirationDays, std::uint32_t year,
                        std::uint32_t month, std::uint32_t day);
