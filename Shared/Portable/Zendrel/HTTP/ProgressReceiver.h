// Told how far an operation has got, as a fraction from 0 to 1. The base
// ignores every report; GetIgnoreProgressReceiver gives the one shared
// instance for callers that want no reports.
#pragma once

class ProgressReceiver {
public:
  virtual ~ProgressReceiver() = default;
  virtual void Progress(double fraction);
};

class IgnoreProgressReceiver : public ProgressReceiver {
public:
  void Progress(double fraction) override;
};

IgnoreProgressReceiver& GetIgnoreProgressReceiver() noexcept;
