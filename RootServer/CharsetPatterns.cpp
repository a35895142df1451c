#include "RootServer/CharsetPatterns.h"

#include "Shared/Portable/Text/AutoUString.h"

namespace {

URegex Anywhere(std::string_view pattern) {
  AutoUString<UTF8> text(UTF8Ref(".*"));
  text.Append(UTF8Ref(pattern));
  text.Append(UTF8Ref(".*"));
  return URegex(text.Ref());
}

}  // namespace

URegex& CharsetParameterPattern() {
  thread_local URegex pattern = Anywhere(CharsetParameterPatternText);
  return pattern;
}

URegex& UTF8CharsetPattern() {
  thread_local URegex pattern = [] {
    AutoUString<UTF8> text{UTF8Ref(CharsetParameterPatternText)};
    text.Append(UTF8Ref(UTF8CharsetValuePatternText));
    return Anywhere(text.Ref().View());
  }();
  return pattern;
}

const FixedCapacityText<48>& UTF8CharsetLabel() noexcept {
  static const FixedCapacityText<48> label = FixedCapacityText<48>::From(UTF8Ref("utf-8"));
  return label;
}
