#include "Shared/Portable/Numbers/UserLocaleNumbers.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Numeral {
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;
};

bool IsDigit(char c) noexcept { return DecimalDigitSet().Contains(static_cast<unsigned char>(c)); }

// "-" optional, digits, "." and digits optional, at least one digit in all.
bool ReadNumeral(UTF8Ref text, Numeral& numeral) {
  const char* p = text.begin;
  if (p < text.end && *p == '-') {
    numeral.negative = true;
    ++p;
  }
  while (p < text.end && IsDigit(*p)) numeral.integerDigits += *p++;
  if (p < text.end && *p == '.') {
    ++p;
    while (p < text.end && IsDigit(*p)) numeral.fractionDigits += *p++;
  }
  return p == text.end && !(numeral.integerDigits.empty() && numeral.fractionDigits.empty());
}

// Rounds half away from zero, or pads with zeros, to exactly `places` fraction digits.
void RoundToPlaces(Numeral& numeral, std::size_t places) {
  if (numeral.fractionDigits.size() <= places) {
    numeral.fractionDigits.append(places - numeral.fractionDigits.size(), '0');
    return;
  }
  const bool roundUp = numeral.fractionDigits[places] >= '5';
  numeral.fractionDigits.resize(places);
  if (!roundUp) return;
  std::string digits = numeral.integerDigits + numeral.fractionDigits;
  auto position = digits.size();
  while (position > 0 && digits[position - 1] == '9') digits[--position] = '0';
  if (position == 0)
    digits.insert(digits.begin(), '1');
  else
    ++digits[position - 1];
  numeral.fractionDigits = digits.substr(digits.size() - places);
  numeral.integerDigits = digits.substr(0, digits.size() - places);
}

// The sizes of the digit groups of an integer part of `count` digits, from the
// right, under a C-library grouping string.
std::vector<std::size_t> GroupSizes(std::size_t count, std::string_view grouping) {
  std::vector<std::size_t> sizes;
  std::size_t size = 0;  // 0: the remaining digits form one group
  std::size_t index = 0;
  bool repeating = false;
  while (count > 0) {
    if (!repeating) {
      if (index >= grouping.size() || grouping[index] == 0) {
        repeating = true;
      } else {
        const auto g = static_cast<signed char>(grouping[index++]);
        size = g <= 0 || g == CHAR_MAX ? 0 : static_cast<std::size_t>(g);
        repeating = size == 0;
      }
    }
    const std::size_t take = size == 0 ? count : std::min(size, count);
    sizes.push_back(take);
    count -= take;
  }
  return sizes;
}

bool IsAscii(const char* text) noexcept {
  for (; *text != 0; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80) return false;
  return true;
}

}  // namespace

AutoUString<UTF8> FormatNumberWithRules(UTF8Ref numeral, unsigned fractionDigits, const NumberFormatRules& rules) {
  Numeral n;
  if (!ReadNumeral(numeral, n)) return AutoUString<UTF8>(numeral);
  RoundToPlaces(n, fractionDigits);
  const auto firstSignificant = n.integerDigits.find_first_not_of('0');
  n.integerDigits.erase(0, std::min(firstSignificant, n.integerDigits.size()));
  if (n.integerDigits.empty()) n.integerDigits.push_back('0');
  // A value that rounds to zero loses its sign.
  const bool zero = firstSignificant == std::string::npos && n.fractionDigits.find_first_not_of('0') == std::string::npos;

  AutoUString<UTF8> result;
  if (n.negative && !zero) result.Append(UTF8Ref("-"));
  const std::vector<std::size_t> sizes = GroupSizes(n.integerDigits.size(), rules.grouping);
  const char* digit = n.integerDigits.data();
  for (auto size = sizes.rbegin(); size != sizes.rend(); ++size) {
    if (size != sizes.rbegin()) result.Append(rules.thousandsSeparator);
    result.Append(UTF8Ref(digit, digit + *size));
    digit += *size;
  }
  if (fractionDigits > 0) {
    result.Append(rules.decimalPoint);
    result.Append(UTF8Ref(n.fractionDigits));
  }
  return result;
}

AutoUString<UTF8> FormatNumberForLocale(const char* localeName, UTF8Ref numeral, unsigned fractionDigits) {
  struct LocaleDeleter {
    void operator()(locale_t l) const noexcept { freelocale(l); }
  };
  // The character type is loaded too: it tells the encoding of the separators.
  const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> locale(
      newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, localeName, locale_t(nullptr)));
  if (!locale) return AutoUString<UTF8>(numeral);
  const char* thousands = nl_langinfo_l(THOUSEP, locale.get());
  const char* point = nl_langinfo_l(RADIXCHAR, locale.get());
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale.get()), "UTF-8") == 0;
  // Separators in a legacy character set cannot be put into UTF-8 text.
  if (!utf8 && !(IsAscii(thousands) && IsAscii(point))) return AutoUString<UTF8>(numeral);
  const NumberFormatRules rules{nl_langinfo_l(GROUPING, locale.get()), UTF8Ref(std::string_view(thousands)),
                                UTF8Ref(std::string_view(point))};
  return FormatNumberWithRules(numeral, fractionDigits, rules);
}

AutoUString<UTF8> FormatNumberForUserLocale(UTF8Ref numeral, unsigned fractionDigits) {
  return FormatNumberForLocale("", numeral, fractionDigits);
}

AutoUString<UTF8> FormatUnsignedForUserLocale(std::uint64_t value) {
  return FormatNumberForUserLocale(FormatDecimalU64(value, 1), 0);
}
