// A status sink for work done without a watcher: it keeps the current status
// text and the first error message (a message beginning "ERROR:"), and drops
// every other log line. Never cancelled; Stop only records the request.
#pragma once

#include "Shared/Portable/Logging/StatusUpdater.h"
#include "Shared/Portable/Text/AutoUString.h"

class DummyStatusUpdater : public StatusUpdater {
public:
  DummyStatusUpdater() { Reset(); }

  // Keeps what follows "ERROR:" when no error is held yet.
  void Log(UTF8Ref text) override;
  void SetStatus(UTF8Ref text) override { statusText_ = AutoUString<UTF8>(text); }

  void Stop() noexcept { stopped_ = true; }
  bool IsStopped() const noexcept { return stopped_; }
  bool HasError() const noexcept { return hasError_; }
  UTF8Ref GetErrorText() const noexcept { return errorText_.Ref(); }
  UTF8Ref GetStatusText() const noexcept { return statusText_.Ref(); }
  // Clears both flags and both texts.
  void Reset();

private:
  bool stopped_ = false;
  bool hasError_ = false;
  AutoUString<UTF8> errorText_;
  AutoUString<UTF8> statusText_;
};
