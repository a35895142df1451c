#include "Shared/Portable/Logging/LogFileStatusUpdater.h"

#include "Shared/Portable/Files/FileItem.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogTimeStamp.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <cstdio>
#include <mutex>

namespace {

using Hold = std::lock_guard<CriticalSection>;

// "{path}_{n}"
FileLocation RolloverFile(UTF8Ref path, std::uint64_t n) {
  AutoUString<UTF8> name(path);
  name.Append('_');
  name.Append(FormatDecimalU64(n, 1).Ref());
  return FileLocation(name);
}

}  // namespace

LogFileStatusUpdater::LogFileStatusUpdater(UTF8Ref path, std::uint32_t sizeLimit, std::int32_t rolloverFiles)
    : sizeLimit_(sizeLimit), rolloverFiles_(rolloverFiles < 1 ? 1 : rolloverFiles) {
  SetPath(path);
}

LogFileStatusUpdater::~LogFileStatusUpdater() {
  try {
    file_.Close();
  } catch (...) {
    // Every line was flushed when it was written.
  }
}

void LogFileStatusUpdater::SetPath(UTF8Ref path) {
  const Hold hold(lock_);
  path_.Assign(path);
  Reopen();
}

void LogFileStatusUpdater::SetSizeLimit(std::uint32_t bytes) {
  const Hold hold(lock_);
  sizeLimit_ = bytes;
}

void LogFileStatusUpdater::SetRolloverFiles(std::int32_t count) {
  const Hold hold(lock_);
  if (count >= 1) rolloverFiles_ = count;
}

void LogFileStatusUpdater::Log(UTF8Ref text) {
  try {
    const Hold hold(lock_);
    WriteLine(FormatUString("{t} - {m}{_crlf}", FormatLogTimeStamp(), text));
  } catch (...) {
  }
}

void LogFileStatusUpdater::SetStatus(UTF8Ref text) {
  try {
    const Hold hold(lock_);
    WriteLine(FormatUString("STATUS:{t} - {m}{_crlf}", FormatLogTimeStamp(), text));
  } catch (...) {
  }
}

void LogFileStatusUpdater::Reopen() {
  writer_.reset();
  written_ = 0;
  try {
    file_.Close();
  } catch (...) {
    // The descriptor is gone all the same.
  }
  if (path_.Empty()) return;
  try {
    file_.OpenAlways(FileLocation(path_));
    written_ = file_.Size();
    writer_.emplace(file_, written_);
  } catch (...) {
    writer_.reset();
    written_ = 0;
    try {
      file_.Close();
    } catch (...) {
    }
  }
}

void LogFileStatusUpdater::WriteLine(UTF8Ref line) {
  if (!writer_) {
    std::fwrite(line.begin, 1, line.Length(), stderr);
    std::fflush(stderr);
    return;
  }
  writer_->Write(line.AsData());
  file_.Flush();
  written_ += line.Length();
  RollOverIfFull();
}

void LogFileStatusUpdater::RollOverIfFull() {
  if (!writer_ || sizeLimit_ == 0 || written_ < sizeLimit_) return;
  try {
    RollOver();
  } catch (...) {
    // The log stays closed until its path is set again: the lines go to
    // standard error rather than to a file in an unknown state.
    writer_.reset();
    written_ = 0;
    try {
      file_.Close();
    } catch (...) {
    }
  }
}

void LogFileStatusUpdater::RollOver() {
  writer_.reset();
  written_ = 0;
  file_.Close();
  const auto slots = static_cast<std::uint64_t>(rolloverFiles_);
  std::uint64_t target = rollovers_++ % slots;
  // The first rollover of a run that finds "{path}_0" carries on the cycle of
  // an earlier run: the first free slot, else the one written longest ago
  // (the lower number on equal times).
  if (rollovers_ == 1) {
    FileItem slot;
    if (slot.Probe(RolloverFile(path_, 0))) {
      std::uint64_t candidate = 0;
      std::int64_t oldest = slot.ModificationTime();
      bool free = false;
      for (; !free && rollovers_ < slots; ++rollovers_) {
        const std::uint64_t n = rollovers_;
        if (!slot.Probe(RolloverFile(path_, n))) {
          target = n;
          free = true;
        } else if (slot.ModificationTime() < oldest) {
          candidate = n;
          oldest = slot.ModificationTime();
        }
      }
      if (!free) target = candidate;
      rollovers_ = target + 1;
    }
  }
  FileLocation(path_).MoveTo(RolloverFile(path_, target));
  Reopen();
}
