#include "Shared/Portable/Logging/AuditLine.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <array>
#include <cstddef>

namespace {

// The text of a number from a table indexed by it; `other` for any other number.
template <std::size_t N>
UTF8Ref TextOf(const std::array<UTF8Ref, N>& texts, std::int32_t number, UTF8Ref other) noexcept {
  return number >= 0 && static_cast<std::size_t>(number) < N ? texts[static_cast<std::size_t>(number)] : other;
}

// How many bytes at `next` make one character written as "\xNN" escapes: a
// C0 control or DEL (one byte), a C1 control (two), U+2028 or U+2029 (three);
// 0 for anything else.
std::size_t EscapedCharacterLength(const char* next, const char* end) noexcept {
  const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(next[offset]); };
  const std::size_t left = static_cast<std::size_t>(end - next);
  if (byte(0) < 0x20 || byte(0) == 0x7F) return 1;
  if (left >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return 2;
  if (left >= 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9)) return 3;
  return 0;
}

AutoUString<UTF8> Escape(UTF8Ref text, bool escapeSeparator) {
  AutoUString<UTF8> result;
  const char* run = text.begin;
  for (const char* next = text.begin; next < text.end;) {
    const std::size_t control = EscapedCharacterLength(next, text.end);
    const bool special = *next == '\\' || (*next == '|' && escapeSeparator);
    if (control == 0 && !special) {
      ++next;
      continue;
    }
    result.Append(UTF8Ref(run, next));
    if (special || *next == '\r' || *next == '\n') {
      result.Append('\\');
      result.Append(*next == '\r' ? 'r' : *next == '\n' ? 'n' : *next);
      ++next;
    } else {
      for (const char* last = next + control; next < last; ++next) {
        result.Append(UTF8Ref("\\x"));
        result.Append(FormatHexU32(static_cast<unsigned char>(*next), 2).Ref());
      }
    }
    run = next;
  }
  result.Append(UTF8Ref(run, text.end));
  return result;
}

}  // namespace

UTF8Ref AuditVersionText(std::int32_t versionSelector) noexcept {
  return versionSelector == 0 ? UTF8Ref("1") : UTF8Ref();
}

UTF8Ref AuditPriorityText(std::int32_t priority) noexcept {
  static const std::array<UTF8Ref, 4> texts{"EMERG", "ERROR", "INFO", "WARN"};
  return TextOf(texts, priority, "INFO");
}

UTF8Ref AuditEventSourceText(std::int32_t eventSource) noexcept {
  static const std::array<UTF8Ref, 4> texts{"CONSOLE", "RESTAPI", "WEBUI", "TESSALY"};
  return TextOf(texts, eventSource, UTF8Ref());
}

UTF8Ref AuditEventLabelText(std::int32_t eventLabel) noexcept {
  static const std::array<UTF8Ref, 6> texts{"ACTION", "AUTHZ", "COMPUTER", "ROLE", "SITE", "USER"};
  return TextOf(texts, eventLabel, UTF8Ref());
}

UTF8Ref AuditEventTypeText(std::int32_t eventType) noexcept {
  static const std::array<UTF8Ref, 4> texts{"LOGIN", "CREATE", "DELETE", "UPDATE"};
  return TextOf(texts, eventType, UTF8Ref());
}

AutoUString<UTF8> EscapeAuditField(UTF8Ref text) { return Escape(text, true); }

AutoUString<UTF8> EscapeAuditMessage(UTF8Ref text) { return Escape(text, false); }

AutoUString<UTF8> FormatAuditLine(UTF8Ref time, std::int32_t versionSelector, std::int32_t priority, UTF8Ref user,
                                  std::int32_t eventSource, std::int32_t eventLabel, std::int32_t eventType,
                                  const std::optional<IPAddress>& clientAddress, UTF8Ref message) {
  FixedCapacityText<60> address;
  if (clientAddress) address = FormatIPAddress(*clientAddress, false, 2, 0, false, 0);
  return FormatUString("{ver}|{time}|{prio}|{user}|{evtsrc}|{evtlabel}|{evttype}|{ip}|{msg}{_crlf}",
                       AuditVersionText(versionSelector), time, AuditPriorityText(priority),
                       EscapeAuditField(user), AuditEventSourceText(eventSource),
                       AuditEventLabelText(eventLabel), AuditEventTypeText(eventType), address.Ref(),
                       EscapeAuditMessage(message));
}
