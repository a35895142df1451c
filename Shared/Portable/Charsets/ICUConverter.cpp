#include "Shared/Portable/Charsets/ICUConverter.h"

#include "Shared/Portable/Charsets/AsUTF8Range.h"
#include "Shared/Portable/Charsets/CodePageTable.h"
#include "Shared/Portable/Charsets/EncodingNames.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t minimumBuffer = 64;  // the inline capacity of AutoUString

// The library counts in 32-bit lengths: estimates are capped (a short buffer
// is measured and converted again), inputs above the limit are refused.
std::int32_t Capped(std::size_t estimate) {
  return static_cast<std::int32_t>(std::min<std::size_t>(std::max(estimate, minimumBuffer), INT32_MAX));
}
bool TooLong(std::size_t length) { return length > static_cast<std::size_t>(INT32_MAX); }

// Runs a conversion into a fresh buffer of `estimate` units; when the library
// reports the buffer too small, once more into one of exactly the length it
// asked for. `convert` takes (buffer, capacity, error) and returns the length.
template <class E, class Convert>
void ConvertIntoBuffer(AutoUString<E>& buffer, std::int32_t estimate, UErrorCode& error, Convert convert) {
  buffer.Reset(0, static_cast<std::size_t>(estimate));
  std::int32_t length = convert(buffer.Begin(), estimate, &error);
  if (error == U_BUFFER_OVERFLOW_ERROR) {
    buffer.Reset(0, static_cast<std::size_t>(length));
    error = U_ZERO_ERROR;
    length = convert(buffer.Begin(), length, &error);
  }
  if (U_SUCCESS(error)) buffer.SetEnd(buffer.Begin() + length);
}

template <class E>
void Label(AutoUString<E>& text, UTF8Ref name) {
  if constexpr (CarriesEncodingRecord<E>) text.SetEncodingRecord(E(name));
  else (void)name;
}

}  // namespace

void ICUConverter::Closer::operator()(UConverter* converter) const noexcept { ucnv_close(converter); }

ICUConverter::ICUConverter(UTF8Ref name, InvalidCharacterAction action) : action_(action) { Open(name); }

ICUConverter::ICUConverter(const IANANamedTextEncoding& encoding, InvalidCharacterAction action)
    : ICUConverter(encoding.Name(), action) {}

ICUConverter::ICUConverter(const char* name, InvalidCharacterAction action)
    : ICUConverter(name != nullptr ? UTF8Ref(std::string_view(name)) : UTF8Ref(), action) {}

ICUConverter::~ICUConverter() = default;

void ICUConverter::Open(UTF8Ref name) {
  const std::string terminated = name.Empty() ? ANSICodePageName().ToStdString() : name.ToStdString();
  UErrorCode error = U_ZERO_ERROR;
  // The converter held is replaced only once the new one is ready.
  std::unique_ptr<UConverter, Closer> opened(ucnv_open(terminated.c_str(), &error));
  if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucnv_open"));
  UConverter* const converter = opened.get();

  switch (action_) {
    case InvalidCharacterAction::Stop:
      ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
      if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucnv_setFromUCallBack"));
      ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
      break;
    case InvalidCharacterAction::Escape:
      ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_UNICODE, nullptr, nullptr, &error);
      if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucnv_setFromUCallBack"));
      ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_ESCAPE, UCNV_ESCAPE_UNICODE, nullptr, nullptr, &error);
      break;
    case InvalidCharacterAction::Substitute: {
      static constexpr UChar questionMark[] = {u'?'};
      ucnv_setSubstString(converter, questionMark, 1, &error);
      if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucnv_setSubstString"));
      ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, UCNV_SUB_STOP_ON_ILLEGAL, nullptr, nullptr,
                            &error);
      if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucnv_setFromUCallBack"));
      ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_SUBSTITUTE, UCNV_SUB_STOP_ON_ILLEGAL, nullptr, nullptr,
                          &error);
      break;
    }
    default:
      throw ICUResult(U_ILLEGAL_ARGUMENT_ERROR, UTF8Ref("InvalidCharacterAction"));
  }
  if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucnv_setToUCallBack"));

  error = U_ZERO_ERROR;
  const char* libraryName = ucnv_getName(converter, &error);
  if (U_FAILURE(error)) throw ICUResult(error, UTF8Ref("ucnv_getName"));
  AutoUString<UTF8> canonical = CanonicalEncodingName(UTF8Ref(std::string_view(libraryName)));
  converter_ = std::move(opened);
  name_.MoveAssign(canonical);
  isUTF8_ = name_.View() == "UTF-8";
}

bool ICUConverter::IsSingleByte() const noexcept { return ucnv_getType(converter_.get()) == UCNV_SBCS; }

int ICUConverter::MinCharSize() const noexcept { return ucnv_getMinCharSize(converter_.get()); }

CharacterSetResult ICUConverter::FailureFromBytes(std::int32_t code, UTF8Ref callName) const {
  char invalid[127];
  std::int8_t length = sizeof invalid;
  UErrorCode error = U_ZERO_ERROR;
  ucnv_getInvalidChars(converter_.get(), invalid, &length, &error);
  if (U_FAILURE(error)) return CharacterSetResult(code, callName);
  const ConstData bytes(invalid, static_cast<std::size_t>(length));
  return CharacterSetResult(code, callName, CharacterSetResult::InvalidSequenceText(bytes).Ref());
}

CharacterSetResult ICUConverter::FailureFromUnits(std::int32_t code, UTF8Ref callName) const {
  UChar invalid[127];
  std::int8_t length = static_cast<std::int8_t>(std::size(invalid));
  UErrorCode error = U_ZERO_ERROR;
  ucnv_getInvalidUChars(converter_.get(), invalid, &length, &error);
  if (U_FAILURE(error)) return CharacterSetResult(code, callName);
  const UStringRef<UTF16> units(invalid, invalid + length);
  return CharacterSetResult(code, callName, CharacterSetResult::InvalidSequenceText(units).Ref());
}

CharacterSetResult ICUConverter::ToUTF16(ConstData bytes, AutoUString<UTF16>& output) {
  static constexpr UTF8Ref call("ucnv_toUChars");
  if (TooLong(bytes.Length())) return CharacterSetResult(U_INDEX_OUTOFBOUNDS_ERROR, call);
  const auto source = reinterpret_cast<const char*>(bytes.begin);
  const auto sourceLength = static_cast<std::int32_t>(bytes.Length());
  AutoUString<UTF16> buffer;
  UErrorCode error = U_ZERO_ERROR;
  ConvertIntoBuffer(buffer, Capped(bytes.Length()), error, [&](char16_t* to, std::int32_t capacity, UErrorCode* e) {
    return ucnv_toUChars(converter_.get(), to, capacity, source, sourceLength, e);
  });
  if (U_FAILURE(error)) return FailureFromBytes(error, call);
  output.MoveAssign(buffer);
  return CharacterSetResult(error, call);
}

template <class E>
CharacterSetResult ICUConverter::FromUTF16Into(UStringRef<UTF16> units, AutoUString<E>& output) {
  static constexpr UTF8Ref call("ucnv_fromUChars");
  if (TooLong(units.Length())) return CharacterSetResult(U_INDEX_OUTOFBOUNDS_ERROR, call);
  const auto sourceLength = static_cast<std::int32_t>(units.Length());
  const std::size_t maxCharSize = static_cast<std::size_t>(ucnv_getMaxCharSize(converter_.get()));
  AutoUString<E> buffer;
  UErrorCode error = U_ZERO_ERROR;
  ConvertIntoBuffer(buffer, Capped(maxCharSize * (units.Length() + 10)), error,
                    [&](char* to, std::int32_t capacity, UErrorCode* e) {
                      return ucnv_fromUChars(converter_.get(), to, capacity, units.begin, sourceLength, e);
                    });
  if (U_FAILURE(error)) return FailureFromUnits(error, call);
  Label(buffer, name_.Ref());
  output.MoveAssign(buffer);
  return CharacterSetResult(error, call);
}

CharacterSetResult ICUConverter::FromUTF16(UStringRef<UTF16> units, AutoUString<IANANamedTextEncoding>& output) {
  return FromUTF16Into(units, output);
}

template <class E>
CharacterSetResult ICUConverter::ToUTF8Into(ConstData bytes, AutoUString<E>& output) {
  if (bytes.Empty() || isUTF8_) {
    AutoUString<E> copy(UStringRef<E>::FromData(bytes));
    Label(copy, UTF8Ref("UTF-8"));
    output.MoveAssign(copy);
    return CharacterSetResult();
  }
  if (action_ == InvalidCharacterAction::Substitute) {
    static constexpr UTF8Ref call("ucnv_toAlgorithmic");
    if (TooLong(bytes.Length())) return CharacterSetResult(U_INDEX_OUTOFBOUNDS_ERROR, call);
    const auto source = reinterpret_cast<const char*>(bytes.begin);
    const auto sourceLength = static_cast<std::int32_t>(bytes.Length());
    AutoUString<E> buffer;
    UErrorCode error = U_ZERO_ERROR;
    ConvertIntoBuffer(buffer, Capped((bytes.Length() + 10) * 3), error,
                      [&](char* to, std::int32_t capacity, UErrorCode* e) {
                        return ucnv_toAlgorithmic(UCNV_UTF8, converter_.get(), to, capacity, source, sourceLength, e);
                      });
    if (U_FAILURE(error)) return FailureFromBytes(error, call);
    Label(buffer, UTF8Ref("UTF-8"));
    output.MoveAssign(buffer);
    return CharacterSetResult(error, call);
  }
  try {
    ICUConverter utf8(UTF8Ref("UTF-8"), action_);
    AutoUString<UTF16> units;
    CharacterSetResult result = ToUTF16(bytes, units);
    if (!result.IsSuccess()) return result;
    return utf8.FromUTF16Into(units.Ref(), output);
  } catch (const ICUResult& failure) {
    return CharacterSetResult(static_cast<std::int32_t>(failure.Code()), failure.CallName());
  }
}

CharacterSetResult ICUConverter::ToUTF8(ConstData bytes, AutoUString<UTF8>& output) {
  return ToUTF8Into(bytes, output);
}

CharacterSetResult ICUConverter::FromUTF8(UTF8Ref text, AutoUString<IANANamedTextEncoding>& output) {
  if (text.Empty() || isUTF8_) {
    AutoUString<IANANamedTextEncoding> copy(UStringRef<IANANamedTextEncoding>::FromData(text.AsData()),
                                            IANANamedTextEncoding(name_.Ref()));
    output.MoveAssign(copy);
    return CharacterSetResult();
  }
  if (action_ == InvalidCharacterAction::Substitute) {
    static constexpr UTF8Ref call("ucnv_fromAlgorithmic");
    if (TooLong(text.Length())) return CharacterSetResult(U_INDEX_OUTOFBOUNDS_ERROR, call);
    // The library's own UTF-8 reader would substitute ill-formed input too;
    // only characters the target set lacks may become "?".
    const CharacterSetResult check = CharacterSetResult::ValidateUTF8(text.AsData());
    if (!check.IsSuccess()) return CharacterSetResult(U_ILLEGAL_CHAR_FOUND, call, check.InvalidSequence());
    const auto sourceLength = static_cast<std::int32_t>(text.Length());
    const std::size_t maxCharSize = static_cast<std::size_t>(ucnv_getMaxCharSize(converter_.get()));
    AutoUString<IANANamedTextEncoding> buffer;
    UErrorCode error = U_ZERO_ERROR;
    ConvertIntoBuffer(buffer, Capped(maxCharSize * (text.Length() + 10)), error,
                      [&](char* to, std::int32_t capacity, UErrorCode* e) {
                        return ucnv_fromAlgorithmic(converter_.get(), UCNV_UTF8, to, capacity, text.begin,
                                                    sourceLength, e);
                      });
    if (U_FAILURE(error)) return FailureFromBytes(error, call);
    buffer.SetEncodingRecord(IANANamedTextEncoding(name_.Ref()));
    output.MoveAssign(buffer);
    return CharacterSetResult(error, call);
  }
  try {
    ICUConverter utf8(UTF8Ref("UTF-8"), action_);
    AutoUString<UTF16> units;
    CharacterSetResult result = utf8.ToUTF16(text.AsData(), units);
    if (!result.IsSuccess()) return result;
    return FromUTF16Into(units.Ref(), output);
  } catch (const ICUResult& failure) {
    return CharacterSetResult(static_cast<std::int32_t>(failure.Code()), failure.CallName());
  }
}

CharacterSetResult ICUConverter::Convert(const AutoUString<IANANamedTextEncoding>& text, ICUConverter& target,
                                         AutoUString<IANANamedTextEncoding>& output) {
  output.Clear();
  if (name_.Ref() == target.name_.Ref()) {
    output = text;
    return CharacterSetResult();
  }
  if (isUTF8_) {
    UTF8Ref utf8;
    try {
      utf8 = AsUTF8Range(text);
    } catch (const NamedNotIANAUTF8Encoding&) {
      // Conversions report failures as results, never by throwing.
      return CharacterSetResult(U_INVALID_CHAR_FOUND, UTF8Ref("AsUTF8Range"));
    }
    return target.FromUTF8(utf8, output);
  }
  if (target.isUTF8_) {
    CharacterSetResult result = ToUTF8Into(text.Ref().AsData(), output);
    if (result.IsSuccess()) output.SetEncodingRecord(IANANamedTextEncoding(target.name_.Ref()));
    return result;
  }
  AutoUString<UTF16> units;
  CharacterSetResult result = ToUTF16(text.Ref().AsData(), units);
  if (!result.IsSuccess()) return result;
  return target.FromUTF16Into(units.Ref(), output);
}
