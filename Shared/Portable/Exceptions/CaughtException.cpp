#include "Shared/Portable/Exceptions/CaughtException.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Both live to process exit: detached threads may capture while it ends.
std::mutex& CopierLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

std::vector<ExceptionCopier>& Copiers() {
  static auto* copiers = new std::vector<ExceptionCopier>();
  return *copiers;
}

}  // namespace

void RegisterExceptionCopier(ExceptionCopier copier) {
  std::lock_guard guard(CopierLock());
  auto& copiers = Copiers();
  if (std::find(copiers.begin(), copiers.end(), copier) == copiers.end()) copiers.push_back(copier);
}

void RegisterSharedExceptionCopiers() {
  static const bool registered = [] {
    RegisterExceptionCopier(&CopyCaughtException<std::exception>);
    RegisterExceptionCopier(&CopyCaughtException<Windows::Error>);
    RegisterExceptionCopier(&CopyCaughtException<ExceptionCannotBeCopied>);
    RegisterExceptionCopier(&CopyCaughtException<StopRequest>);
    return true;
  }();
  (void)registered;
}

std::unique_ptr<CaughtException> CaughtException::Capture() {
  RegisterSharedExceptionCopiers();
  // Outside a handler a copier's rethrow would end the process.
  if (std::current_exception()) {
    std::lock_guard guard(CopierLock());
    const auto& copiers = Copiers();
    for (auto copier = copiers.rbegin(); copier != copiers.rend(); ++copier) {
      try {
        return (*copier)();
      } catch (...) {
        // Not this copier's class: the next one may take it.
      }
    }
  }
  return std::make_unique<CaughtExceptionOfType<ExceptionCannotBeCopied>>(ExceptionCannotBeCopied());
}

void CaughtExceptionHolder::CaptureCurrent() noexcept {
  try {
    exception_.reset();
    failed_ = true;
    exception_ = CaughtException::Capture();
  } catch (...) {
    // The failure stays recorded even when no copy of it could be made.
  }
}

void CaughtExceptionHolder::Clear() noexcept {
  failed_ = false;
  exception_.reset();
}
