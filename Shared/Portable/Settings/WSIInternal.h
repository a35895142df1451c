// The registry walk behind WindowsSettingIterator: over the subkeys of
// K\section, by index, opening the section anew for every step, or over the
// one setting K\section\name, at its end when that setting holds neither a
// value nor a date.
#pragma once

#include "Shared/Portable/Settings/RegImpSetting.h"
#include "Shared/Portable/Settings/WindowsSettingIterator.h"

#include <cstdint>
#include <optional>

namespace WindowsPlatform {

class WSIInternal : public WSIInterface {
public:
  // Every setting of the section; stands on the first one or at the end.
  WSIInternal(PredefinedRegistryKey root, UTF8Ref storePath, UTF8Ref section);
  // The one setting.
  WSIInternal(PredefinedRegistryKey root, UTF8Ref storePath, UTF8Ref section, UTF8Ref name);

  void Next() override;
  bool AtEnd() const override { return atEnd_; }
  AutoUString<UTF8> Name() const override;
  AutoUString<UTF8> Value() override;
  std::int64_t EffectiveDate() override;
  bool Exists() override;
  bool IsDeleted() override;
  bool RemoveEffectiveDate() override;
  bool Remove() override;
  std::unique_ptr<WSIInterface> Clone() const override;

private:
  WindowsSetting& Current();
  const WindowsSetting& Current() const;

  PredefinedRegistryKey root_;
  AutoUString<UTF8> sectionPath_;
  bool single_;
  bool atEnd_ = false;
  // Of the subkey that the next step reads.
  std::uint32_t index_ = 0;
  std::optional<WindowsSetting> current_;
};

}  // namespace WindowsPlatform
