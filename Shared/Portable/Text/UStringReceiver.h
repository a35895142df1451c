// Streams text into a string the caller owns: Start, Receive and End go to an
// inner receiver (the embedded builder unless replaced), and End stores the
// built text into the target: moved into an AutoUString, an exact-size copy
// into a CopiedUString. Until End the target keeps its previous text.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringBuilder.h"

template <class S>
class UStringReceiver : public UTextReceiver<typename S::Encoding> {
public:
  using E = typename S::Encoding;

  explicit UStringReceiver(S& target, std::size_t reserveHint = 0) noexcept
      : builder_(reserveHint), inner_(&builder_), target_(&target) {}
  UStringReceiver(const UStringReceiver&) = delete;
  UStringReceiver& operator=(const UStringReceiver&) = delete;

  // The builder whose text End stores. A replacement inner receiver (an
  // escaping filter, say) must end in it.
  UStringBuilder<E>& Builder() noexcept { return builder_; }
  void SetInner(UTextReceiver<E>* inner) noexcept { inner_ = inner; }

  void Start(const typename E::Context* context = nullptr) override { inner_->Start(context); }
  void Receive(UStringRef<E> piece) override { inner_->Receive(piece); }
  void End() override {
    inner_->End();
    StoreBuiltText(*target_, builder_.Take());
  }

protected:
  UTextReceiver<E>& Inner() noexcept { return *inner_; }

private:
  UStringBuilder<E> builder_;
  UTextReceiver<E>* inner_;
  S* target_;
};

// A request body that grows past the configured limit.
class HTTPBodyTooLarge : public ExceptionPL {
public:
  HTTPBodyTooLarge();
};

// A UStringReceiver for request bodies: a piece that would take the text past
// `sizeLimit` bytes raises HTTPBodyTooLarge before it is accepted. The size is
// the inner receiver's GetPosition, so a replacement inner receiver must
// answer it for the limit to hold.
template <class S>
class UStringHTTPReceiver : public UStringReceiver<S> {
public:
  using E = typename S::Encoding;

  UStringHTTPReceiver(S& target, std::uint64_t sizeLimit, std::size_t reserveHint = 0) noexcept
      : UStringReceiver<S>(target, reserveHint), sizeLimit_(sizeLimit) {}

  void Receive(UStringRef<E> piece) override {
    if (this->Inner().GetPosition(piece) > sizeLimit_) throw HTTPBodyTooLarge();
    UStringReceiver<S>::Receive(piece);
  }

private:
  std::uint64_t sizeLimit_;
};
