#include "Shared/Portable/Settings/WSIInternal.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Registry/RegistryKey.h"

#include <exception>

namespace WindowsPlatform {

WSIInternal::WSIInternal(PredefinedRegistryKey root, UTF8Ref storePath, UTF8Ref section)
    : root_(root), sectionPath_(FormatUString("{p}\\{s}", storePath, section)), single_(false) {
  Next();
}

WSIInternal::WSIInternal(PredefinedRegistryKey root, UTF8Ref storePath, UTF8Ref section, UTF8Ref name)
    : root_(root), sectionPath_(FormatUString("{p}\\{s}", storePath, section)), single_(true) {
  current_.emplace(root_, sectionPath_, name);
  atEnd_ = !current_->Exists();
}

void WSIInternal::Next() {
  if (single_) {
    atEnd_ = true;
    return;
  }
  // The walk ends at the first step that cannot be taken, whatever the reason.
  try {
    RegistryKey section;
    RegistrySubkeyInfo subkey;
    if (TryOpenRegistryKey(root_, sectionPath_, section, KEY_READ) != ERROR_SUCCESS ||
        TryEnumerateRegistrySubkey(section, index_, subkey) != ERROR_SUCCESS) {
      atEnd_ = true;
      return;
    }
    current_.emplace(root_, sectionPath_, subkey.name);
    ++index_;
  } catch (const std::exception&) {
    atEnd_ = true;
  }
}

WindowsSetting& WSIInternal::Current() {
  ORV_REQUIRE(current_.has_value());
  return *current_;
}

const WindowsSetting& WSIInternal::Current() const {
  ORV_REQUIRE(current_.has_value());
  return *current_;
}

AutoUString<UTF8> WSIInternal::Name() const { return Current().Name(); }
AutoUString<UTF8> WSIInternal::Value() { return Current().GetValue(); }
std::int64_t WSIInternal::EffectiveDate() { return Current().GetEffectiveDate(); }
bool WSIInternal::Exists() { return Current().Exists(); }
bool WSIInternal::IsDeleted() { return Current().IsDeleted(); }
bool WSIInternal::RemoveEffectiveDate() { return Current().RemoveEffectiveDate(); }

bool WSIInternal::Remove() {
  if (!Current().Remove()) return false;
  // The subkey after the removed one now has its index.
  if (!single_ && index_ > 0) --index_;
  return true;
}

std::unique_ptr<WSIInterface> WSIInternal::Clone() const { return std::make_unique<WSIInternal>(*this); }

}  // namespace WindowsPlatform
