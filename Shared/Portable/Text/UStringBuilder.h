// Collects streamed text into an AutoUString. Give it the expected length up
// front so that one allocation usually suffices; take the text out after End
// (the builder is left empty).
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UTextReceiver.h"

template <class E>
class UStringBuilder : public UTextReceiver<E> {
public:
  explicit UStringBuilder(std::size_t reserveHint = 0) noexcept : reserveHint_(reserveHint) {}

  // A tag that carries an encoding record keeps a copy of the context's record
  // with the text (an empty record when there is none).
  void Start(const typename E::Context* context = nullptr) override {
    text_.Reset(0, reserveHint_);
    if constexpr (CarriesEncodingRecord<E>)
      text_.SetEncodingRecord(context != nullptr ? E(*context) : E());
    else
      (void)context;
  }
  void Receive(UStringRef<E> piece) override { text_.Append(piece); }
  // Units received so far plus the piece's length.
  std::uint64_t GetPosition(UStringRef<E> piece) override { return text_.Length() + piece.Length(); }

  const AutoUString<E>& Text() const noexcept { return text_; }
  AutoUString<E> Take() noexcept { return AutoUString<E>(std::move(text_)); }

private:
  std::size_t reserveHint_;
  AutoUString<E> text_;
};
