#include "Shared/Portable/Charsets/StreamTranscoder.h"

#include <algorithm>

namespace {

void RequireASCII(UStringRef<USAscii> text) {
  if (std::any_of(text.begin, text.begin + text.Length(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    throw InvalidTextEncoding();
}

}  // namespace

void StreamTranscoder<UTF16, USAscii>::Receive(UStringRef<USAscii> text) {
  // Checked first, so refused text sends nothing downstream.
  RequireASCII(text);
  char16_t block[BlockUnits];
  std::size_t used = 0;
  for (const char* p = text.begin; p != text.begin + text.Length(); ++p) {
    block[used++] = static_cast<char16_t>(static_cast<unsigned char>(*p));
    if (used == BlockUnits) {
      next_.Receive(UStringRef<UTF16>(block, block + used));
      used = 0;
    }
  }
  if (used != 0) next_.Receive(UStringRef<UTF16>(block, block + used));
}

std::uint64_t StreamTranscoder<UTF16, USAscii>::GetPosition(UStringRef<USAscii> text) {
  return next_.GetPosition(UStringRef<UTF16>()) + text.Length();
}

void StreamTranscoder<UTF8, USAscii>::Receive(UStringRef<USAscii> text) {
  RequireASCII(text);
  next_.Receive(UTF8Ref(text.begin, text.begin + text.Length()));
}

std::uint64_t StreamTranscoder<UTF8, USAscii>::GetPosition(UStringRef<USAscii> text) {
  return next_.GetPosition(UTF8Ref(text.begin, text.begin + text.Length()));
}
