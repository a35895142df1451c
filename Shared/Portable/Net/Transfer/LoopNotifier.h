// Wakes a socket loop out of its wait so that it looks at work another thread
// has just handed over. Any thread may call Notify at any time; it never
// blocks and never throws.
#pragma once

class LoopNotifier {
public:
  virtual void Notify() noexcept = 0;

protected:
  LoopNotifier() = default;
  LoopNotifier(const LoopNotifier&) = default;
  LoopNotifier& operator=(const LoopNotifier&) = default;
  ~LoopNotifier() = default;
};
