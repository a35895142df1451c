// One open converter of the converter library for a named character set, with
// what it does to characters it cannot convert. Conversions never throw: they
// return a CharacterSetResult, and on failure leave the output untouched
// (Convert empties it first). A converter belongs to one thread at a time.
#pragma once

#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <memory>

struct UConverter;

enum class InvalidCharacterAction : int {
  Stop = 0,  // the conversion fails
  // An unconvertible character becomes "{U+XXXX}"; an unreadable byte "%XNN".
  Escape = 1,
  // An unassigned character becomes "?" (or the set's own substitute when
  // reading); an illegal input sequence still fails.
  Substitute = 2,
};

class ICUConverter {
public:
  // An empty name opens the configured legacy code page (DefaultEncodingName).
  // Opening fails with an ICUResult: the library's code and "ucnv_open" for a
  // set it does not know, code 1 and "InvalidCharacterAction" for an action
  // outside the enum.
  ICUConverter(UTF8Ref name, InvalidCharacterAction action);
  ICUConverter(const IANANamedTextEncoding& encoding, InvalidCharacterAction action);
  // A null name opens the legacy code page too.
  ICUConverter(const char* name, InvalidCharacterAction action);
  ICUConverter(const ICUConverter&) = delete;
  ICUConverter& operator=(const ICUConverter&) = delete;
  ~ICUConverter();

  // Closes the converter held and opens one for the name.
  void Open(UTF8Ref name);

  // CanonicalEncodingName of the name the library gives the opened converter,
  // which need not be the name it was opened with.
  UTF8Ref Name() const noexcept { return name_.Ref(); }
  bool IsUTF8() const noexcept { return isUTF8_; }
  InvalidCharacterAction Action() const noexcept { return action_; }
  bool IsSingleByte() const noexcept;
  int MinCharSize() const noexcept;

  CharacterSetResult ToUTF16(ConstData bytes, AutoUString<UTF16>& output);
  // The output is labelled with this converter's name.
  CharacterSetResult FromUTF16(UStringRef<UTF16> units, AutoUString<IANANamedTextEncoding>& output);
  CharacterSetResult ToUTF8(ConstData bytes, AutoUString<UTF8>& output);
  // The output is labelled with this converter's name.
  CharacterSetResult FromUTF8(UTF8Ref text, AutoUString<IANANamedTextEncoding>& output);
  // Converts a labelled text, taken to be in this converter's set, into the
  // target's set; the output is labelled with the target's name. When this
  // converter is UTF-8 the text must be labelled UTF-8 or be pure ASCII.
  CharacterSetResult Convert(const AutoUString<IANANamedTextEncoding>& text, ICUConverter& target,
                             AutoUString<IANANamedTextEncoding>& output);

private:
  struct Closer {
    void operator()(UConverter* converter) const noexcept;
  };

  // The conversions into 8-bit text of any tag; a tag that carries a record
  // is labelled with this converter's name (FromUTF16Into, FromUTF8Into) or
  // "UTF-8" (ToUTF8Into).
  template <class E>
  CharacterSetResult FromUTF16Into(UStringRef<UTF16> units, AutoUString<E>& output);
  template <class E>
  CharacterSetResult ToUTF8Into(ConstData bytes, AutoUString<E>& output);
  CharacterSetResult FailureFromBytes(std::int32_t code, UTF8Ref callName) const;
  CharacterSetResult FailureFromUnits(std::int32_t code, UTF8Ref callName) const;

  bool isUTF8_ = false;
  AutoUString<UTF8> name_;
  std::unique_ptr<UConverter, Closer> converter_;
  InvalidCharacterAction action_;
};
