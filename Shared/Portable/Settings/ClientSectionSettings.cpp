#include "Shared/Portable/Settings/ClientSectionSettings.h"

#include "Shared/Portable/Settings/WindowsSettingStore.h"

ClientSectionSettingsStore& ClientSectionSettings() {
  static ClientSectionSettingsStore settings(ClientSettingStore(), UTF8Ref("Client"));
  return settings;
}
