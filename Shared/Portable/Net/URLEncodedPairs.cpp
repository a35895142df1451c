#include "Shared/Portable/Net/URLEncodedPairs.h"

#include "Shared/Portable/Net/URLDecoder.h"

#include <algorithm>
#include <string>

AutoUString<UTF8> DecodeFormText(UTF8Ref text) {
  std::string spaced(text.View());
  std::replace(spaced.begin(), spaced.end(), '+', ' ');
  return URLDecodeText(ConstData(spaced));
}

std::vector<URLEncodedPair> SplitURLEncodedPairs(UTF8Ref text) {
  std::vector<URLEncodedPair> pairs;
  const std::string_view view = text.View();
  std::size_t nameStart = 0;
  std::size_t valueStart = std::string_view::npos;  // after the "=", while in a value
  const auto emit = [&](std::size_t end) {
    const std::string_view name =
        view.substr(nameStart, (valueStart == std::string_view::npos ? end : valueStart - 1) - nameStart);
    const std::string_view value =
        valueStart == std::string_view::npos ? std::string_view() : view.substr(valueStart, end - valueStart);
    pairs.emplace_back(DecodeFormText(name), DecodeFormText(value));
  };
  for (std::size_t i = 0; i < view.size(); ++i) {
    const char c = view[i];
    if (c == '&' || c == ';') {
      if (valueStart != std::string_view::npos) emit(i);
      nameStart = i + 1;
      valueStart = std::string_view::npos;
    } else if (c == '=' && valueStart == std::string_view::npos) {
      valueStart = i + 1;
    }
  }
  if (valueStart != std::string_view::npos || nameStart < view.size()) {
    // A trailing pair, or a trailing name without "=".
    const bool nonEmpty =
        valueStart != std::string_view::npos ? (valueStart - 1 > nameStart || valueStart < view.size()) : true;
    if (nonEmpty) emit(view.size());
  }
  return pairs;
}
