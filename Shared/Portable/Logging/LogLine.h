// One log line, built in one statement and handed to the log manager when it
// ends: `if (IsLogCategoryEnabled("debug")) LogLine("debug") << "text " << n;`.
// Ask first: a LogLine always builds its text. The line starts with two
// blanks per open nesting level of the thread (see LogNesting.h).
#pragma once

#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

class LogLine {
public:
  explicit LogLine(UTF8Ref category);
  // An audit line: the fields travel beside the text to each writer's audit
  // format. The client address is its text, empty when there is none.
  LogLine(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority, UTF8Ref user,
          std::int32_t eventSource, std::int32_t eventLabel, std::int32_t eventType,
          const std::optional<IPAddress>& clientAddress);
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;
  // Hands the line to the manager. A line the writers fail to format is
  // dropped: a log statement never ends the program.
  ~LogLine();

  LogLine& operator<<(UTF8Ref text);
  LogLine& operator<<(const char* text);  // null writes nothing
  LogLine& operator<<(char unit);
  // Numbers in plain decimal; floating-point ones with six significant digits.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  LogLine& operator<<(T value) {
    if constexpr (std::is_signed_v<T>)
      return AppendSigned(value);
    else
      return AppendUnsigned(value);
  }
  LogLine& operator<<(double value);

private:
  struct AuditFields {
    std::int32_t versionSelector;
    std::int32_t priority;
    CopiedUString<UTF8> user;
    std::int32_t eventSource;
    std::int32_t eventLabel;
    std::int32_t eventType;
    std::optional<IPAddress> clientAddress;
  };

  LogLine& AppendSigned(std::int64_t value);
  LogLine& AppendUnsigned(std::uint64_t value);

  AutoUString<UTF8> text_;
  CopiedUString<UTF8> category_;
  std::optional<AuditFields> audit_;
};
