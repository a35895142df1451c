#include "Shared/Portable/Net/DNS/DNSNameWriters.h"

#include "Shared/Portable/Net/DNS/DNSName.h"

#include <algorithm>
#include <string>

namespace {

[[noreturn]] void ThrowEmptyComponent(std::string_view prefix, UTF8Ref rest) {
  std::string message(prefix);
  message.append(rest.View());
  throw BadDNSName(UTF8Ref(message));
}

struct SplitLabel {
  UTF8Ref label;
  UTF8Ref rest;
};

SplitLabel TakeLabel(UTF8Ref text) noexcept {
  const char* dot = std::find(text.begin, text.end, '.');
  if (dot == text.end) return {text, UTF8Ref()};
  return {UTF8Ref(text.begin, dot), UTF8Ref(dot + 1, text.end)};
}

}  // namespace

MutableData WriteDNSNameComponent(MutableData destination, ConstData label) {
  const std::size_t length = label.Length();
  if (length >= 64) {
    std::string message("WriteDNSNameComponent(): component length >= 64, component = ");
    message.append(label.View());
    throw BadDNSName(UTF8Ref(message));
  }
  if (length + 1 > destination.Length()) {
    std::string message(
        "WriteDNSNameComponent(): component length +1 > "
        "destination, component = ");
    message.append(label.View());
    throw DNSNameTooLong(UTF8Ref(message));
  }
  *destination.begin++ = static_cast<std::uint8_t>(length);
  CopyIntoRange(label, destination);
  return destination;
}

MutableData WriteAbsoluteDNSName(MutableData destination, UTF8Ref text) {
  while (!text.Empty() && text.View() != ".") {
    const SplitLabel split = TakeLabel(text);
    if (split.label.Empty()) ThrowEmptyComponent("WriteAbsoluteDNSName(): component is empty for name = ", text);
    destination = WriteDNSNameComponent(destination, split.label.AsData());
    text = split.rest;
  }
  return WriteDNSNameComponent(destination, ConstData());
}

MutableData WriteRelativeDNSName(MutableData destination, UTF8Ref text) {
  while (!text.Empty()) {
    const SplitLabel split = TakeLabel(text);
    if (split.label.Empty()) ThrowEmptyComponent("WriteRelativeDNSName(): component is empty for name = ", text);
    destination = WriteDNSNameComponent(destination, split.label.AsData());
    text = split.rest;
  }
  return destination;
}
