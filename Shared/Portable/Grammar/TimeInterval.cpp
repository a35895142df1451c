#include "Shared/Portable/Grammar/TimeInterval.h"

#include "Shared/Portable/Grammar/IntervalAutomaton.h"
#include "Shared/Portable/Grammar/IntervalLexer.h"
#include "Shared/Portable/Grammar/IntervalParser.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <exception>
#include <limits>

namespace {

constexpr std::uint64_t kMicrosecondsPerDay = 86400000000;
constexpr std::uint64_t kMicrosecondsPerHour = 3600000000;
constexpr std::uint64_t kMicrosecondsPerMinute = 60000000;
constexpr std::uint64_t kMicrosecondsPerSecond = 1000000;
constexpr std::uint64_t kMicrosecondsPerMillisecond = 1000;

std::int64_t SecondsToMicroseconds(double seconds) noexcept {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  const double product = seconds * 1000000;
  if (product >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
  if (product < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(product);  // truncates toward zero
}

}  // namespace

std::int64_t ParseTimeInterval(UTF8Ref text) {
  IntervalAutomaton automaton;
  IntervalParser parser(automaton);
  IntervalLexer lexer(parser);
  DataReceiver::ReceiveAll(lexer, text.AsData());
  return SecondsToMicroseconds(automaton.Result());
}

std::optional<std::int64_t> TryParseTimeInterval(UTF8Ref text) {
  try {
    return ParseTimeInterval(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

FixedCapacityText<33> FormatTimeInterval(std::int64_t microseconds) {
  FixedCapacityText<33> text;
  if (microseconds < 0) text.Append('-');
  // Unsigned, so the magnitude of the smallest value is exact.
  const std::uint64_t magnitude =
      microseconds < 0 ? 0 - static_cast<std::uint64_t>(microseconds) : static_cast<std::uint64_t>(microseconds);

  const std::uint64_t days = magnitude / kMicrosecondsPerDay;
  const std::uint64_t r = magnitude % kMicrosecondsPerDay;
  if (days > 0) {
    text.Append(FormatDecimalU64(days, 1));
    text.Append(days == 1 ? UTF8Ref(" day") : UTF8Ref(" days"));
    if (r == 0) return text;
    text.Append(", ");
  }
  text.Append(FormatDecimalU64(r / kMicrosecondsPerHour, 2));
  text.Append(':');
  text.Append(FormatDecimalU64(r % kMicrosecondsPerHour / kMicrosecondsPerMinute, 2));
  text.Append(':');
  text.Append(FormatDecimalU64(r % kMicrosecondsPerMinute / kMicrosecondsPerSecond, 2));

  const std::uint64_t fraction = r % kMicrosecondsPerSecond;
  if (fraction != 0) {
    text.Append('.');
    text.Append(FormatDecimalU64(fraction / kMicrosecondsPerMillisecond, 3));
    if (fraction % kMicrosecondsPerMillisecond != 0)
      text.Append(FormatDecimalU64(fraction % kMicrosecondsPerMillisecond, 3));
  }
  return text;
}
