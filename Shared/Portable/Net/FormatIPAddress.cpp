#include "Shared/Portable/Net/FormatIPAddress.h"

#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <cstdint>

namespace {

void AppendDotted(FixedCapacityText<60>& text, const std::uint8_t* bytes, char separator) {
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text.Append(separator);
    text.Append(FormatDecimalU32(bytes[i], 1));
  }
}

struct ZeroRun {
  int begin = 0;
  int end = 0;  // empty when there is no zero group
};

// The first of the longest runs of zero groups.
ZeroRun LongestZeroRun(const std::uint32_t* groups, int count) {
  ZeroRun best;
  for (int i = 0; i < count;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < count && groups[j] == 0) ++j;
    if (j - i > best.end - best.begin) best = {i, j};
    i = j;
  }
  return best;
}

}  // namespace

FixedCapacityText<60> FormatIPAddress(const IPAddress& address, bool forceIPv6Form, int mode, char separator,
                                      bool withZone, char zoneSeparator) {
  FixedCapacityText<60> text;
  if (!address.isIPv6 && !forceIPv6Form) {
    AppendDotted(text, address.address + 12, separator != 0 ? separator : '.');
    return text;
  }

  if (separator == 0) separator = ':';
  const bool colons = separator == ':';
  const bool dottedTail = colons && (mode == 1 || mode == 3);
  const bool compressed = colons && (mode == 2 || mode == 3);
  const std::size_t minimumDigits = mode == 0 ? 4 : 1;
  const int count = dottedTail ? 6 : 8;

  std::uint32_t groups[8];
  for (int i = 0; i < 8; ++i)
    groups[i] = static_cast<std::uint32_t>((address.address[2 * i] << 8) | address.address[2 * i + 1]);
  const ZeroRun run = compressed ? LongestZeroRun(groups, count) : ZeroRun();

  for (int i = 0; i < count; ++i) {
    if (i == run.begin && run.end > run.begin) {
      // One separator stands for the run; the group after it brings its own,
      // which makes the "::". A run that ends the text needs a second one.
      text.Append(separator);
      if (run.end == count && !dottedTail) text.Append(separator);
      i = run.end - 1;
      continue;
    }
    if (i > 0) text.Append(separator);
    text.Append(FormatHexU32(groups[i], minimumDigits));
  }
  if (dottedTail) {
    text.Append(separator);
    AppendDotted(text, address.address + 12, '.');
  }
  if (withZone && !address.Zone().Empty()) {
    text.Append(zoneSeparator != 0 ? zoneSeparator : '%');
    text.Append(address.Zone());
  }
  return text;
}
