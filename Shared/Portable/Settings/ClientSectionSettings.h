// The section "Client" of the process-wide client setting store as a
// SubsectionStore: the relay-style settings, named "_{app}_{mod}_{var}".
#pragma once

#include "Shared/Portable/Settings/ORVSubsectionSettings.h"
#include "Shared/Portable/Settings/SettingStore.h"
#include "Shared/Portable/Settings/WindowsSettingIterator.h"

using ClientSectionSettingsStore = ORVSubsectionSettings<SettingStore<WindowsPlatform::WindowsSettingIterator>>;

// Made on first use; its keys are
// Software\Wow6432Node\Orvane\HestralClient\Settings\Client\{name}.
ClientSectionSettingsStore& ClientSectionSettings();
