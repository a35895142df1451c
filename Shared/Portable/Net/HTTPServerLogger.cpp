#include "Shared/Portable/Net/HTTPServerLogger.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/AuditLine.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Net/ClientConnection.h"
#include "Shared/Portable/Net/FormatIPAddress.h"

#include <atomic>
#include <exception>
#include <optional>
#include <string_view>

namespace {

RelayHTTPServerLogger defaultLogger;
std::atomic<HTTPServerLogger*> publishedLogger{&defaultLogger};

void WriteIfEnabled(UTF8Ref category, UTF8Ref text) {
  if (IsLogCategoryEnabled(category)) LogLine(category) << text;
}

}  // namespace

void HTTPServerLogger::LogConnectionError(const ClientConnection& connection, UTF8Ref message) {
  Debug(FormatUString("{msg} -- {ip}", message, FormatIPAddress(connection.ClientAddress()).Ref()).Ref());
}

void HTTPServerLogger::LogConnectionFailure(const ClientConnection& connection, UTF8Ref message) {
  const AutoUString<UTF8> diagnostic = DescribeCurrentException();
  Debug(FormatUString("{msg} -- {ip}: {diagnostic}", message, FormatIPAddress(connection.ClientAddress()).Ref(),
                      diagnostic.Ref())
            .Ref());
}

void RelayHTTPServerLogger::Critical(UTF8Ref text) { WriteIfEnabled("critical", text); }

void RelayHTTPServerLogger::Debug(UTF8Ref text) { WriteIfEnabled("debug", text); }

void RelayHTTPServerLogger::AuditSSL(UTF8Ref text) {
  if (!IsLogCategoryEnabled("audit-ssl")) return;
  LogLine("audit-ssl", 0, static_cast<std::int32_t>(AuditPriority::Warning), UTF8Ref(),
          static_cast<std::int32_t>(AuditEventSource::None), static_cast<std::int32_t>(AuditEventLabel::None),
          static_cast<std::int32_t>(AuditEventType::None), std::nullopt)
      << text;
}

HTTPServerLogger& GetHTTPServerLogger() noexcept { return *publishedLogger.load(); }

void SetHTTPServerLogger(HTTPServerLogger& logger) noexcept { publishedLogger.store(&logger); }

AutoUString<UTF8> DescribeCurrentException() {
  try {
    throw;
  } catch (const DebuggableException& exception) {
    return AutoUString<UTF8>(exception.GetMessage());
  } catch (const std::exception& exception) {
    return AutoUString<UTF8>(UTF8Ref(std::string_view(exception.what())));
  } catch (...) {
    return AutoUString<UTF8>(UTF8Ref("unknown exception"));
  }
}
