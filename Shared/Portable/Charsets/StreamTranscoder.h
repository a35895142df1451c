// Streaming transcoders: text received in one encoding is passed on, converted,
// to a receiver of another. Start and End are forwarded; the downstream
// receiver must outlive the transcoder. The US-ASCII forms refuse any byte of
// 0x80 or above with InvalidTextEncoding.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UTextReceiver.h"

#include <cstddef>
#include <cstdint>

// A byte that is not valid in the text's declared encoding.
class InvalidTextEncoding : public DebuggableException {};

// The part every transcoder shares: the downstream receiver and the
// forwarding of Start and End. Fixed-tag receivers take no Start context.
template <class To, class From>
class GenericTranscoder : public UTextReceiver<From> {
public:
  explicit GenericTranscoder(UTextReceiver<To>& next) noexcept : next_(next) {}
  GenericTranscoder(const GenericTranscoder&) = delete;
  GenericTranscoder& operator=(const GenericTranscoder&) = delete;

  void Start(const typename From::Context* context = nullptr) override {
    (void)context;
    next_.Start();
  }
  void End() override { next_.End(); }

protected:
  UTextReceiver<To>& next_;
};

template <class To, class From>
class StreamTranscoder;

// Each ASCII byte becomes one UTF-16 unit; units go downstream in blocks.
template <>
class StreamTranscoder<UTF16, USAscii> : public GenericTranscoder<UTF16, USAscii> {
public:
  using GenericTranscoder::GenericTranscoder;

  void Receive(UStringRef<USAscii> text) override;
  // One unit per byte, so the downstream position of as many units.
  std::uint64_t GetPosition(UStringRef<USAscii> text) override;

private:
  static constexpr std::size_t BlockUnits = 2048;
};

// ASCII is UTF-8 already: checked bytes are passed on unchanged.
template <>
class StreamTranscoder<UTF8, USAscii> : public GenericTranscoder<UTF8, USAscii> {
public:
  using GenericTranscoder::GenericTranscoder;

  void Receive(UStringRef<USAscii> text) override;
  std::uint64_t GetPosition(UStringRef<USAscii> text) override;
};
