// A walk over dated settings: either every setting key of a section, in the
// order the registry lists them, or the one setting that was looked for.
// Deleted and empty settings are visited as well: readers ask IsDeleted. An
// iterator's readings are cached and not refreshed while it lives.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace WindowsPlatform {

class WSIInterface {
public:
  virtual ~WSIInterface() = default;

  virtual void Next() = 0;
  virtual bool AtEnd() const = 0;
  // These four read the current setting (the caches of RegImpSetting).
  virtual AutoUString<UTF8> Name() const = 0;
  virtual AutoUString<UTF8> Value() = 0;
  // Microseconds since 1970 UTC, or NoTime.
  virtual std::int64_t EffectiveDate() = 0;
  virtual bool Exists() = 0;
  virtual bool IsDeleted() = 0;
  // Deletes the current setting's effective date.
  virtual bool RemoveEffectiveDate() = 0;
  // Deletes the current setting's key; the next Next reaches the setting that
  // took its place, so removing while walking visits every setting once.
  virtual bool Remove() = 0;
  // An independent iterator in the same place, caches included.
  virtual std::unique_ptr<WSIInterface> Clone() const = 0;
};

// Owns one WSIInterface, or none: the iterator that a search without a
// section or a name gives, which is at its end. Copies clone the walk.
class WindowsSettingIterator {
public:
  WindowsSettingIterator() noexcept = default;
  explicit WindowsSettingIterator(std::unique_ptr<WSIInterface> walk) noexcept : walk_(std::move(walk)) {}
  WindowsSettingIterator(const WindowsSettingIterator& other);
  WindowsSettingIterator& operator=(const WindowsSettingIterator& other);
  WindowsSettingIterator(WindowsSettingIterator&&) noexcept = default;
  WindowsSettingIterator& operator=(WindowsSettingIterator&&) noexcept = default;
  ~WindowsSettingIterator() = default;

  // False for the iterator without a walk.
  bool HasWalk() const noexcept { return walk_ != nullptr; }
  bool AtEnd() const { return walk_ == nullptr || walk_->AtEnd(); }

  // The operations below require a walk that is not at its end, except Next,
  // which does nothing at the end.
  void Next();
  AutoUString<UTF8> Name() const;
  AutoUString<UTF8> Value();
  std::int64_t EffectiveDate();
  bool Exists();
  bool IsDeleted();
  bool RemoveEffectiveDate();
  bool Remove();

private:
  WSIInterface& Current() const;

  std::unique_ptr<WSIInterface> walk_;
};

}  // namespace WindowsPlatform
