#include "Shared/Portable/Numbers/FloatingPointParsing.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/CharacterClass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace {

const char* SkipSpaces(const char* p, const char* end) noexcept {
  while (p < end && *p == ' ') ++p;
  return p;
}

UTF8Ref TrimSpaces(const char* p, const char* end) noexcept {
  p = SkipSpaces(p, end);
  while (p < end && end[-1] == ' ') --end;
  return UTF8Ref(p, end);
}

const char* Find(const char* p, const char* end, char a, char b) noexcept {
  while (p < end && *p != a && *p != b) ++p;
  return p;
}

bool IsInfinityText(UTF8Ref text) noexcept {
  return EqualsIgnoringCase(text, UTF8Ref("inf")) || EqualsIgnoringCase(text, UTF8Ref("infinity"));
}

ParsedFloatingPoint ParseSpecialValue(UTF8Ref text) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  ParsedFloatingPoint result;
  const char* p = SkipSpaces(text.begin, text.end);
  if (p < text.end && (*p == '-' || *p == '+')) {
    if (!IsInfinityText(TrimSpaces(p + 1, text.end))) throw NotAFloatingPoint();
    result.value = *p == '-' ? -infinity : infinity;
    return result;
  }
  const UTF8Ref rest = TrimSpaces(p, text.end);
  if (EqualsIgnoringCase(rest, UTF8Ref("nan")))
    result.value = std::numeric_limits<double>::quiet_NaN();
  else if (IsInfinityText(rest))
    result.value = infinity;
  else
    throw NotAFloatingPoint();
  return result;
}

// Appends the digits of the range to `digits`, skipping spaces; any other
// character is an error.
void CollectDigits(const char* p, const char* end, std::string& digits) {
  for (; p < end; ++p) {
    if (*p == ' ') continue;
    if (!DecimalDigitSet().Contains(static_cast<unsigned char>(*p))) throw NotAFloatingPoint();
    digits += *p;
  }
}

// The exponent's value, held far beyond the range of doubles so that the
// resolution arithmetic cannot overflow.
std::int64_t SaturatedValue(const std::string& digits, bool negative) noexcept {
  constexpr std::int64_t limit = 1'000'000'000;
  std::int64_t v = 0;
  for (char c : digits) v = std::min(limit, v * 10 + (c - '0'));
  return negative ? -v : v;
}

// strtod reads the decimal point of the process's locale; numerals here always
// use ".".
double ReadCanonicalNumeral(const std::string& numeral) {
  struct LocaleDeleter {
    void operator()(locale_t l) const noexcept { freelocale(l); }
  };
  static const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> cLocale(
      newlocale(LC_ALL_MASK, "C", locale_t(nullptr)));
  if (!cLocale) throw std::bad_alloc();
  return strtod_l(numeral.c_str(), nullptr, cLocale.get());
}

}  // namespace

ParsedFloatingPoint ParseFloatingPoint(UTF8Ref text) {
  if (FindText(text, UTF8Ref("n")) != text.end || FindText(text, UTF8Ref("N")) != text.end)
    return ParseSpecialValue(text);

  const char* const exponentMark = Find(text.begin, text.end, 'e', 'E');
  const bool hasExponent = exponentMark < text.end;
  const char* const point = Find(text.begin, exponentMark, '.', '.');
  const bool hasPoint = point < exponentMark;

  const char* p = SkipSpaces(text.begin, point);
  bool negative = false;
  if (p < point && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::string integerDigits;
  CollectDigits(p, point, integerDigits);
  std::string fractionDigits;
  if (hasPoint) CollectDigits(point + 1, exponentMark, fractionDigits);
  if (integerDigits.empty() && fractionDigits.empty()) throw NotAFloatingPoint();

  std::string exponentDigits;
  bool negativeExponent = false;
  if (hasExponent) {
    const char* e = SkipSpaces(exponentMark + 1, text.end);
    if (e < text.end && (*e == '-' || *e == '+')) negativeExponent = *e++ == '-';
    CollectDigits(e, text.end, exponentDigits);
    if (exponentDigits.empty()) throw NotAFloatingPoint();
  }

  std::string numeral = negative ? "-" : "";
  numeral += integerDigits.empty() ? "0" : integerDigits;
  numeral += '.';
  numeral += fractionDigits;
  if (hasExponent) numeral += (negativeExponent ? "e-" : "e") + exponentDigits;

  ParsedFloatingPoint result;
  result.value = ReadCanonicalNumeral(numeral);

  std::int64_t resolutionExponent;
  if (!hasPoint && !hasExponent) {
    const auto lastNonZero = integerDigits.find_last_not_of('0');
    const std::size_t trailingZeros =
        lastNonZero == std::string::npos ? integerDigits.size() : integerDigits.size() - 1 - lastNonZero;
    resolutionExponent = static_cast<std::int64_t>(std::min(trailingZeros, integerDigits.size() - 1));
  } else {
    resolutionExponent = SaturatedValue(exponentDigits, negativeExponent) -
                         static_cast<std::int64_t>(fractionDigits.size());
  }
  const double magnitude = std::fabs(result.value);
  const double spacing = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
  // fmax ignores the NaN spacing of an infinite value.
  result.resolution = std::fmax(std::pow(10.0, static_cast<double>(resolutionExponent)), spacing);

  const bool hasNonZeroDigit = integerDigits.find_first_not_of('0') != std::string::npos ||
                               fractionDigits.find_first_not_of('0') != std::string::npos;
  if (std::isinf(result.value))
    result.status = FloatingPointStatus::Overflow;
  else if (hasNonZeroDigit && (result.value == 0 || std::fpclassify(result.value) == FP_SUBNORMAL))
    result.status = FloatingPointStatus::Underflow;
  return result;
}
