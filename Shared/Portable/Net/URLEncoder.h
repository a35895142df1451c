// Percent-encoding: bytes of the encoder's set pass unchanged, every other
// byte becomes "%" and two lower-case hexadecimal digits ("+" is never
// written for a space). An escape cut by a full output is kept and finished by
// the next Filter or by Finish, so Finish must be called until IsFinished.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <string>

class CharacterClass;

class URLEncoder : public DataFilter {
public:
  // The set is not copied: it must outlive the encoder (the URL sets do).
  explicit URLEncoder(const CharacterClass& unescaped) noexcept : unescaped_(unescaped) {}

  void Filter(ConstData& input, MutableData& output) override;
  bool IsFinished() override { return state_ == State::Idle; }
  // Writes the pending digits as far as the output has room.
  void Finish(MutableData& output) override;

private:
  enum class State : std::uint8_t { Idle, LowDigitDue, BothDigitsDue };

  const CharacterClass& unescaped_;
  std::uint8_t byte_ = 0;  // the byte being escaped
  State state_ = State::Idle;
};

// One-call encodings; the output is allocated once, at its final size.
AutoUString<UTF8> URLEncode(ConstData bytes, const CharacterClass& unescaped);
std::string URLEncodeToStdString(ConstData bytes, const CharacterClass& unescaped);

// Whether every byte is in the set or is "%" (true for the empty range): text
// that a URLEncoder with this set could have written.
bool IsURLEncodedWithin(ConstData bytes, const CharacterClass& unescaped) noexcept;
