// A descriptor that a socket loop waits on beside its sockets: Notify, from
// any thread, makes it readable until the loop thread drains it. Notifications
// made before a drain coalesce into one wake-up.
#pragma once

#include "Shared/Portable/Net/Transfer/LoopNotifier.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"

class WakeUpDescriptor final : public LoopNotifier {
public:
  // Raises as ThrowLastWindowsError does when no descriptor can be made.
  WakeUpDescriptor();
  WakeUpDescriptor(const WakeUpDescriptor&) = delete;
  WakeUpDescriptor& operator=(const WakeUpDescriptor&) = delete;
  ~WakeUpDescriptor() = default;

  void Notify() noexcept override;
  // True when a notification was pending; it is cleared.
  bool Drain() noexcept;
  int Descriptor() const noexcept { return descriptor_.Get(); }

private:
  OwnedDescriptor descriptor_;
};
