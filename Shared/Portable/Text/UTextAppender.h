// Lets several producers write one after another into a receiver that stays
// open between them: each producer's Start and End are swallowed, its pieces
// pass through. The caller starts and ends the target itself.
#pragma once

#include "Shared/Portable/Text/UTextReceiver.h"

template <class E>
class UTextAppender : public UTextReceiver<E> {
public:
  explicit UTextAppender(UTextReceiver<E>& target) noexcept : target_(&target) {}

  void Start(const typename E::Context* context = nullptr) override { (void)context; }
  void Receive(UStringRef<E> piece) override { target_->Receive(piece); }
  void End() override {}

private:
  UTextReceiver<E>* target_;
};

// The same stage under the name the concatenating callers use.
template <class E>
class UTextConcatenator : public UTextAppender<E> {
public:
  using UTextAppender<E>::UTextAppender;
};
