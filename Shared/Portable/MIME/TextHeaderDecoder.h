// Reads the encoded words of a header value ('=?' charset '?' B or Q '?'
// text '?=') and hands the value on in runs to a MulticharsetTextReceiver:
// plain text as plain runs, each word's decoded bytes as a run in its
// character set. Blanks between two adjacent words disappear. Nothing is
// refused: a malformed word, or one whose set the target will not take,
// passes on as plain text. Set the target before Start.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/Base64DecodingDataMaker.h"
#include "Shared/Portable/MIME/QDecodingDataMaker.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstddef>
#include <cstdint>

class MulticharsetTextReceiver;

class TextHeaderDecoder : public DataReceiver {
public:
  // Room for "=?", a character-set name of 80 bytes, "?", a tag and "?".
  static constexpr std::size_t HoldCapacity = 85;

  // A word's encoding is neither B nor Q; the word is plain text then.
  class UnknownTransferEncodingTag : public DebuggableException {};

  TextHeaderDecoder() noexcept = default;
  // The word decoders point at each other.
  TextHeaderDecoder(const TextHeaderDecoder&) = delete;
  TextHeaderDecoder& operator=(const TextHeaderDecoder&) = delete;

  void SetTarget(MulticharsetTextReceiver& target) noexcept { target_ = &target; }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  enum class State : std::uint8_t { Plain, Equals, Charset, Tag, Text, Question, After, AfterEquals };

  // Hands bytes on to the current output, opening a plain run when there is none.
  void HandOn(ConstData bytes);
  void EndOutput();
  // Hands on what was read before p, then holds *p.
  void Hold(const std::uint8_t* p);
  // The held bytes are text of the current output after all.
  void Release();
  // The held text is a complete word prefix: opens the word's decoder, or
  // returns false when the prefix names no usable word.
  bool OpenWord();

  MulticharsetTextReceiver* target_ = nullptr;
  DataReceiver* output_ = nullptr;
  State state_ = State::Plain;
  // The start of what the current chunk has read and not handed on.
  const std::uint8_t* pending_ = nullptr;
  std::uint8_t held_[HoldCapacity] = {};
  std::size_t heldLength_ = 0;
  LineMaker base64Lines_;
  Base64DecodingDataMaker base64_;
  QDecodingDataMaker q_;
};
