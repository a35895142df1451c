#include "Shared/Portable/Settings/WindowsSettingIterator.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

namespace WindowsPlatform {

WindowsSettingIterator::WindowsSettingIterator(const WindowsSettingIterator& other)
    : walk_(other.walk_ ? other.walk_->Clone() : nullptr) {}

WindowsSettingIterator& WindowsSettingIterator::operator=(const WindowsSettingIterator& other) {
  if (this != &other) walk_ = other.walk_ ? other.walk_->Clone() : nullptr;
  return *this;
}

WSIInterface& WindowsSettingIterator::Current() const {
  ORV_REQUIRE(!AtEnd());
  return *walk_;
}

void WindowsSettingIterator::Next() {
  if (!AtEnd()) walk_->Next();
}

AutoUString<UTF8> WindowsSettingIterator::Name() const { return Current().Name(); }
AutoUString<UTF8> WindowsSettingIterator::Value() { return Current().Value(); }
std::int64_t WindowsSettingIterator::EffectiveDate() { return Current().EffectiveDate(); }
bool WindowsSettingIterator::Exists() { return Current().Exists(); }
bool WindowsSettingIterator::IsDeleted() { return Current().IsDeleted(); }
bool WindowsSettingIterator::RemoveEffectiveDate() { return Current().RemoveEffectiveDate(); }
bool WindowsSettingIterator::Remove() { return Current().Remove(); }

}  // namespace WindowsPlatform
