// The push interface for text, the counterpart of DataReceiver: Start, any
// number of Receive, End. The Start context is the encoding record for
// IANANamedTextEncoding receivers; the fixed tags ignore it (callers pass null).
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

template <class E>
class UTextReceiver {
public:
  virtual ~UTextReceiver() = default;
  virtual void Start(const typename E::Context* context = nullptr) { (void)context; }
  virtual void Receive(UStringRef<E> text) { (void)text; }
  virtual void End() {}
  // The length the received text would have after `text` were appended; the
  // base answers 0. Size limits are checked with it before a piece is accepted.
  virtual std::uint64_t GetPosition(UStringRef<E> text) {
    (void)text;
    return 0;
  }
};
