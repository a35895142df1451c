// Labels received bytes as text of encoding E and pushes them, unchanged and
// unchecked, into a text receiver; the Start context is handed on as given.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/UTextReceiver.h"

template <class E>
class TextEncodingDataLabeller : public DataReceiver {
public:
  explicit TextEncodingDataLabeller(UTextReceiver<E>* target = nullptr,
                                    const typename E::Context* context = nullptr) noexcept
      : context_(context), target_(target) {}

  void SetTarget(UTextReceiver<E>* target) noexcept { target_ = target; }

  void Start() override { target_->Start(context_); }
  void Receive(ConstData range) override { target_->Receive(UStringRef<E>::FromData(range)); }
  void End() override { target_->End(); }

private:
  const typename E::Context* context_;
  UTextReceiver<E>* target_;
};
