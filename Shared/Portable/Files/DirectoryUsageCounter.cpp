#include "Shared/Portable/Files/DirectoryUsageCounter.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"

namespace {

struct Figures {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  std::uint64_t pending = 0;
};

bool IsPendingName(UTF8Ref name) { return !name.Empty() && *name.begin == '_'; }

void CountTree(const FileLocation& directory, Figures& figures, Interruptor* interruptor) {
  for (FileLoop loop(directory); loop.HasCurrent(); loop.Next()) {
    if (interruptor != nullptr) interruptor->CheckInterrupt();
    const FileItem& item = loop.Current();
    // An entry removed since the directory was read is no longer there to count.
    if (!item.Exists()) continue;
    const std::uint32_t attributes = item.Attributes();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) CountTree(loop.CurrentLocation(), figures, interruptor);
      continue;
    }
    ++figures.files;
    figures.bytes += item.Size();
    if (IsPendingName(loop.CurrentName())) ++figures.pending;
  }
}

std::uint64_t CountPendingFiles(const FileLocation& directory) {
  std::uint64_t pending = 0;
  for (FileLoop loop(directory); loop.HasCurrent(); loop.Next()) {
    if (!IsPendingName(loop.CurrentName())) continue;
    const FileItem& item = loop.Current();
    if (item.Exists() && (item.Attributes() & FILE_ATTRIBUTE_DIRECTORY) == 0) ++pending;
  }
  return pending;
}

}  // namespace

void DirectoryUsageCounter::Recount(const FileLocation& first, const FileLocation& second, Interruptor* interruptor) {
  Figures figures;
  try {
    CountTree(first, figures, interruptor);
    if (!second.Empty() && !(second == first)) CountTree(second, figures, interruptor);
  } catch (const StopRequest&) {
    // Asked to stop: what was counted is the best figure there is.
  }
  std::lock_guard lock(figures_);
  fileCount_ = figures.files;
  totalBytes_ = figures.bytes;
  pendingCount_ = figures.pending;
}

bool DirectoryUsageCounter::RecountDue() const { return !counted_ || clock_() - lastRecount_ > RecountInterval; }

bool DirectoryUsageCounter::CheckLimits(const FileLocation& first, const FileLocation& second,
                                        std::uint64_t maximumFiles, std::uint64_t maximumBytes) {
  std::unique_lock recounting(recount_, std::try_to_lock);
  if (recounting.owns_lock() && RecountDue()) {
    Recount(first, second);
    counted_ = true;
    lastRecount_ = clock_();
  }
  return IsOverLimit(maximumFiles, maximumBytes);
}

bool DirectoryUsageCounter::CheckLimits(const FileLocation& directory, std::uint64_t maximumFiles,
                                        std::uint64_t maximumBytes) {
  return CheckLimits(directory, FileLocation(), maximumFiles, maximumBytes);
}

void DirectoryUsageCounter::RecountPending(const FileLocation& first, const FileLocation& second) {
  std::unique_lock recounting(recount_, std::try_to_lock);
  if (!recounting.owns_lock() || !RecountDue()) return;
  const std::uint64_t pending = CountPendingFiles(first) + CountPendingFiles(second);
  {
    std::lock_guard lock(figures_);
    pendingCount_ = pending;
  }
  counted_ = true;
  lastRecount_ = clock_();
}

bool DirectoryUsageCounter::IsOverLimit(std::uint64_t maximumFiles, std::uint64_t maximumBytes) const {
  std::lock_guard lock(figures_);
  return fileCount_ >= maximumFiles || totalBytes_ > maximumBytes;
}

std::uint64_t DirectoryUsageCounter::FileCount() const {
  std::lock_guard lock(figures_);
  return fileCount_;
}

std::uint64_t DirectoryUsageCounter::TotalBytes() const {
  std::lock_guard lock(figures_);
  return totalBytes_;
}

std::uint64_t DirectoryUsageCounter::PendingCount() const {
  std::lock_guard lock(figures_);
  return pendingCount_;
}
