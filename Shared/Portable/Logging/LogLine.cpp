#include "Shared/Portable/Logging/LogLine.h"

#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogNesting.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <charconv>
#include <string_view>

LogLine::LogLine(UTF8Ref category) : category_(category) {
  for (std::uint32_t level = CurrentLogNesting(); level != 0; --level) text_.Append(UTF8Ref("  "));
}

LogLine::LogLine(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority, UTF8Ref user,
                 std::int32_t eventSource, std::int32_t eventLabel, std::int32_t eventType,
                 const std::optional<IPAddress>& clientAddress)
    : LogLine(category) {
  audit_.emplace(AuditFields{versionSelector, priority, CopiedUString<UTF8>(user), eventSource, eventLabel,
                             eventType, clientAddress});
}

LogLine::~LogLine() {
  try {
    if (audit_)
      GetLogManager().LogAuditEntry(category_, audit_->versionSelector, audit_->priority, audit_->user,
                                    audit_->eventSource, audit_->eventLabel, audit_->eventType, audit_->clientAddress,
                                    text_);
    else
      GetLogManager().LogEntry(category_, text_);
  } catch (...) {
    // The line is lost; logging must not take the program down with it.
  }
}

LogLine& LogLine::operator<<(UTF8Ref text) {
  text_.Append(text);
  return *this;
}

LogLine& LogLine::operator<<(const char* text) {
  if (text) text_.Append(UTF8Ref(std::string_view(text)));
  return *this;
}

LogLine& LogLine::operator<<(char unit) {
  text_.Append(unit);
  return *this;
}

LogLine& LogLine::operator<<(double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  text_.Append(UTF8Ref(digits, result.ptr));
  return *this;
}

LogLine& LogLine::AppendSigned(std::int64_t value) {
  text_.Append(FormatDecimalI64(value, 1).Ref());
  return *this;
}

LogLine& LogLine::AppendUnsigned(std::uint64_t value) {
  text_.Append(FormatDecimalU64(value, 1).Ref());
  return *this;
}
