// An HTTP server logger that keeps every line with its level, under a lock,
// for tests that check what the server stack said.
#pragma once

#include "Shared/Portable/Net/HTTPServerLogger.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class RecordingHTTPServerLogger : public HTTPServerLogger {
public:
  void Critical(UTF8Ref text) override { Record("critical: " + text.ToStdString()); }
  void Debug(UTF8Ref text) override { Record("debug: " + text.ToStdString()); }
  void AuditSSL(UTF8Ref text) override { Record("audit-ssl: " + text.ToStdString()); }

  std::vector<std::string> Lines() {
    const std::lock_guard hold(lock_);
    return lines_;
  }
  bool Contains(const std::string& line) {
    const std::lock_guard hold(lock_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }

private:
  void Record(std::string line) {
    const std::lock_guard hold(lock_);
    lines_.push_back(std::move(line));
  }

  std::mutex lock_;
  std::vector<std::string> lines_;
};
