#include "Shared/Portable/MIME/TextHeaderDecoder.h"

#include "Shared/Portable/MIME/MulticharsetTextReceiver.h"

#include <algorithm>
#include <exception>

namespace {

// Blanks after a word are held while another word may follow; one more byte
// of the hold is kept for that word's "=".
constexpr std::size_t HeldBlankLimit = TextHeaderDecoder::HoldCapacity - 1;

bool IsBlank(std::uint8_t c) noexcept { return c == ' ' || c == '\t'; }

}  // namespace

void TextHeaderDecoder::Start() {
  state_ = State::Plain;
  heldLength_ = 0;
  output_ = nullptr;
  target_->Start();
}

void TextHeaderDecoder::HandOn(ConstData bytes) {
  if (bytes.Empty()) return;
  if (output_ == nullptr) {
    DataReceiver& plain = target_->PlainText();
    plain.Start();
    output_ = &plain;
  }
  output_->Receive(bytes);
}

void TextHeaderDecoder::EndOutput() {
  if (output_ == nullptr) return;
  DataReceiver* output = output_;
  output_ = nullptr;
  output->End();
}

void TextHeaderDecoder::Hold(const std::uint8_t* p) {
  HandOn(ConstData(pending_, p));
  held_[heldLength_++] = *p;
  pending_ = p + 1;
}

void TextHeaderDecoder::Release() {
  const std::size_t length = heldLength_;
  heldLength_ = 0;
  HandOn(ConstData(held_, length));
}

bool TextHeaderDecoder::OpenWord() {
  // The hold is "=?" charset "?" tag "?".
  try {
    if (heldLength_ < 5 || held_[heldLength_ - 3] != '?') return false;
    const std::uint8_t tag = held_[heldLength_ - 2];
    if (tag != 'B' && tag != 'b' && tag != 'Q' && tag != 'q') throw UnknownTransferEncodingTag();
    DataReceiver& word = target_->CharsetText(ConstData(held_ + 2, held_ + heldLength_ - 3));
    if (tag == 'B' || tag == 'b') {
      base64_.SetTarget(word);
      base64Lines_.SetTarget(base64_);
      output_ = &base64Lines_;
    } else {
      q_.SetTarget(word);
      output_ = &q_;
    }
  } catch (const std::exception&) {
    // A tag or a character set the target cannot use: the word is plain text.
    return false;
  }
  output_->Start();
  return true;
}

void TextHeaderDecoder::Receive(ConstData range) {
  pending_ = range.begin;
  const std::uint8_t* p = range.begin;
  while (p < range.end) {
    const std::uint8_t c = *p;
    switch (state_) {
      case State::Plain:
        if (c == '=') {
          Hold(p);
          state_ = State::Equals;
        }
        ++p;
        break;
      case State::Equals:
        if (c == '?') {
          Hold(p);
          state_ = State::Charset;
        } else if (c == '=') {
          // Only the last "=" may begin a word.
          Release();
          Hold(p);
        } else {
          Release();
          state_ = State::Plain;
        }
        ++p;
        break;
      case State::Charset:
        Hold(p);
        ++p;
        if (c == '?') {
          state_ = State::Tag;
        } else if (heldLength_ + 3 > HoldCapacity) {
          Release();
          state_ = State::Plain;
        }
        break;
      case State::Tag:
        Hold(p);
        ++p;
        if (c == '?') {
          EndOutput();
          if (OpenWord()) {
            heldLength_ = 0;
            state_ = State::Text;
          } else {
            Release();
            state_ = State::Plain;
          }
        } else if (heldLength_ == HoldCapacity) {
          Release();
          state_ = State::Plain;
        }
        break;
      case State::Text:
        if (c == '?') {
          Hold(p);
          state_ = State::Question;
        }
        ++p;
        break;
      case State::Question:
        if (c == '=') {
          heldLength_ = 0;
          EndOutput();
          pending_ = p + 1;
          state_ = State::After;
        } else if (c == '?') {
          Release();
          Hold(p);
        } else {
          Release();
          state_ = State::Text;
        }
        ++p;
        break;
      case State::After:
        if (IsBlank(c)) {
          if (heldLength_ == HeldBlankLimit) {
            // Blanks before the last ones held are plain text whatever follows.
            HandOn(ConstData(held_, 1));
            std::copy(held_ + 1, held_ + heldLength_, held_);
            --heldLength_;
          }
          Hold(p);
          ++p;
        } else if (c == '=') {
          Hold(p);
          state_ = State::AfterEquals;
          ++p;
        } else {
          Release();
          state_ = State::Plain;
        }
        break;
      case State::AfterEquals:
        if (c == '?') {
          // Another word follows: the blanks between the two disappear.
          held_[0] = '=';
          held_[1] = '?';
          heldLength_ = 2;
          pending_ = p + 1;
          state_ = State::Charset;
          ++p;
        } else {
          // Blanks and "=" are plain text; the byte is looked at again.
          Release();
          state_ = State::Plain;
        }
        break;
    }
  }
  HandOn(ConstData(pending_, range.end));
}

void TextHeaderDecoder::End() {
  Release();
  EndOutput();
  state_ = State::Plain;
  target_->End();
}
