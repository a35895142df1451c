// Builds messages from format strings with named placeholders: "{name}" takes
// the next argument, in the order in which the placeholders appear in the key
// text, and the reserved names {_obrace} {_cbrace} {_tab} {_lf} {_cr} {_crlf}
// write what cannot be written literally. The number of arguments must match
// the placeholders of the key text exactly; a mismatch is an error, not a guess.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Formatting/FormatStringScanner.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>

// An empty placeholder name, or a character other than a letter, a digit or
// "_" after the first of a name.
class ImproperFormatVariableName : public DebuggableException {};
// A reserved-looking name ("_...") that is not reserved, or a name of the text
// to expand that the key text did not bind.
class UndefinedFormatVariable : public DebuggableException {};
// The format asks for more values than were passed.
class TooManyFormatArguments : public DebuggableException {};
// More values were passed than the format asks for.
class TooFewFormatArguments : public DebuggableException {};

// The input of a formatting call. Arguments are bound against the key (the
// format as written at the call site); the text is what gets expanded, an
// override of the key or the key itself. Both ranges must outlive the call.
struct FormatInput {
  UTF8Ref key;
  UTF8Ref text;

  template <class T>
    requires std::is_convertible_v<const T&, UTF8Ref>
  constexpr FormatInput(const T& format) noexcept : key(format), text(key) {}
  constexpr FormatInput(UTF8Ref keyText, UTF8Ref textToExpand) noexcept : key(keyText), text(textToExpand) {}
};

// One bound argument: the placeholder name and its value.
struct FormatBinding {
  UTF8Ref name;
  UTF8Ref value;
};

// Checks every placeholder name of the key text and gives each non-reserved
// placeholder the next value; `table` (as long as `values`) receives the
// bindings sorted by name, then value. A name used twice binds twice; the
// expansion then writes its smallest value everywhere.
void BindFormatArguments(UTF8Ref key, std::span<const UTF8Ref> values, std::span<FormatBinding> table);

// Expands the text with the reserved names and a table made by
// BindFormatArguments. Names are only checked for emptiness here: the text
// may be an override that uses the bound names in any order and number.
AutoUString<UTF8> ExpandFormatString(UTF8Ref text, std::span<const FormatBinding> table);

// The largest number of arguments a formatting call takes.
inline constexpr std::size_t MaxFormatArguments = 17;

// Formats with any number of text arguments up to MaxFormatArguments; the
// binding table lives on the caller's stack, so only the result is allocated.
template <class... Args>
  requires(std::is_convertible_v<const Args&, UTF8Ref> && ...)
AutoUString<UTF8> FormatUString(FormatInput input, const Args&... args) {
  static_assert(sizeof...(Args) <= MaxFormatArguments, "too many arguments for one formatting call");
  const std::array<UTF8Ref, sizeof...(Args)> values{UTF8Ref(args)...};
  std::array<FormatBinding, sizeof...(Args)> table{};
  BindFormatArguments(input.key, values, table);
  return ExpandFormatString(input.text, table);
}
