// Test writer that takes a chosen set of categories and records, under its own
// lock, what it was asked to format and what it was handed to write, with the
// thread that wrote. It can be told to fail its writes.
#pragma once

#include "Shared/Portable/Logging/LogWriter.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Platform/ThreadName.h"

#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class RecordingLogWriter : public LogWriter {
public:
  struct WriteFailure : std::runtime_error {
    WriteFailure() : std::runtime_error("writer failed") {}
  };

  explicit RecordingLogWriter(std::set<std::string> categories) : categories_(std::move(categories)) {}

  bool IsCategoryEnabled(UTF8Ref category) override {
    const std::lock_guard hold(lock_);
    return categories_.count(category.ToStdString()) != 0;
  }
  // The text is the message itself, so tests compare what callers logged.
  AutoUString<UTF8> FormatEntry(UTF8Ref, UTF8Ref message) override {
    const std::lock_guard hold(lock_);
    formatted_.push_back(message.ToStdString());
    return AutoUString<UTF8>(message);
  }
  AutoUString<UTF8> FormatAuditEntry(UTF8Ref category, std::int32_t versionSelector, std::int32_t priority,
                                     UTF8Ref user, std::int32_t eventSource, std::int32_t eventLabel,
                                     std::int32_t eventType, const std::optional<IPAddress>& clientAddress,
                                     UTF8Ref message) override {
    const std::string text = category.ToStdString() + "|" + std::to_string(versionSelector) + "|" +
                             std::to_string(priority) + "|" + user.ToStdString() + "|" +
                             std::to_string(eventSource) + "|" + std::to_string(eventLabel) + "|" +
                             std::to_string(eventType) + "|" + (clientAddress ? std::string(FormatIPAddress(*clientAddress).View()) : std::string()) + "|" +
                             message.ToStdString();
    const std::lock_guard hold(lock_);
    formatted_.push_back(text);
    return AutoUString<UTF8>(UTF8Ref(text));
  }
  void WriteEntries(const LogEntries& entries) override {
    const std::lock_guard hold(lock_);
    writingThreads_.push_back(CurrentThreadDisplayName().ToStdString());
    if (failWrites_) throw WriteFailure();
    for (const auto& entry : entries) written_.push_back(entry.ToStdString());
  }

  void SetCategories(std::set<std::string> categories) {
    const std::lock_guard hold(lock_);
    categories_ = std::move(categories);
  }
  void FailWrites(bool fail) {
    const std::lock_guard hold(lock_);
    failWrites_ = fail;
  }
  std::vector<std::string> Formatted() {
    const std::lock_guard hold(lock_);
    return formatted_;
  }
  std::vector<std::string> Written() {
    const std::lock_guard hold(lock_);
    return written_;
  }
  std::vector<std::string> WritingThreads() {
    const std::lock_guard hold(lock_);
    return writingThreads_;
  }
  // Polls until at least `count` texts were written or the deadline passed.
  bool WaitUntilWritten(std::size_t count, std::chrono::seconds deadline = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (Written().size() < count) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

private:
  std::mutex lock_;
  std::set<std::string> categories_;
  std::vector<std::string> formatted_;
  std::vector<std::string> written_;
  std::vector<std::string> writingThreads_;
  bool failWrites_ = false;
};
