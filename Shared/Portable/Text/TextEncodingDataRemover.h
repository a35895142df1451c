// Turns text back into bytes: pushes each piece of an 8-bit encoded text,
// unchanged, into a byte receiver. The counterpart of TextEncodingDataLabeller;
// nothing is checked or converted.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/UTextReceiver.h"

template <class E>
class TextEncodingDataRemover : public UTextReceiver<E> {
public:
  explicit TextEncodingDataRemover(DataReceiver& target) noexcept : target_(&target) {}

  void Start(const typename E::Context* context = nullptr) override {
    (void)context;
    target_->Start();
  }
  void Receive(UStringRef<E> piece) override { target_->Receive(piece.AsData()); }
  void End() override { target_->End(); }

private:
  DataReceiver* target_;
};
