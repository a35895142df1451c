#include "Shared/Portable/Charsets/UTF8CaseMapper.h"

#include "Shared/Portable/Charsets/ICUHandles.h"
#include "Shared/Portable/Charsets/ICUResult.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <unicode/ucasemap.h>

#include <algorithm>
#include <climits>

namespace {

using MapFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

AutoUString<UTF8> Map(const UCaseMap* map, UTF8Ref text, MapFunction function, UTF8Ref callName) {
  AutoUString<UTF8> result;
  if (text.Empty()) return result;
  const std::int32_t length = ICULength(text.Length());
  std::int32_t capacity = std::max<std::int32_t>(length, AutoUString<UTF8>::InlineCapacity);
  result.Reset(0, static_cast<std::size_t>(capacity));
  UErrorCode error = U_ZERO_ERROR;
  std::int32_t mapped = function(map, result.Begin(), capacity, text.begin, length, &error);
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    result.Reset(0, static_cast<std::size_t>(mapped));
    error = U_ZERO_ERROR;
    mapped = function(map, result.Begin(), mapped, text.begin, length, &error);
  }
  if (U_FAILURE(error)) throw ICUResult(error, callName);
  result.SetEnd(result.Begin() + mapped);
  return result;
}

}  // namespace

void UTF8CaseMapper::Closer::operator()(UCaseMap* map) const noexcept { ucasemap_close(map); }

UTF8CaseMapper::UTF8CaseMapper(const char* locale) {
  UErrorCode error = U_ZERO_ERROR;
  map_.reset(ucasemap_open(locale, 0, &error));
  if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucasemap_open"));
}

UTF8CaseMapper::~UTF8CaseMapper() = default;

AutoUString<UTF8> UTF8CaseMapper::ToLower(UTF8Ref text) const {
  return Map(map_.get(), text, ucasemap_utf8ToLower, UTF8Ref("ucasemap_utf8ToLower"));
}

AutoUString<UTF8> UTF8CaseMapper::ToUpper(UTF8Ref text) const {
  return Map(map_.get(), text, ucasemap_utf8ToUpper, UTF8Ref("ucasemap_utf8ToUpper"));
}

AutoUString<UTF8> ToLowerCaseUTF8(UTF8Ref text) { return UTF8CaseMapper().ToLower(text); }
AutoUString<UTF8> ToLowerCase(const AutoUString<UTF8>& text) { return ToLowerCaseUTF8(text.Ref()); }
AutoUString<UTF8> ToUpperCaseUTF8(UTF8Ref text) { return UTF8CaseMapper().ToUpper(text); }
AutoUString<UTF8> ToUpperCase(const AutoUString<UTF8>& text) { return ToUpperCaseUTF8(text.Ref()); }
