#include "Shared/Portable/Settings/ConfigurationLocation.h"

#include "Shared/Portable/Formatting/FormatUString.h"

namespace {

void AppendKeyLevel(AutoUString<UTF8>& path, UTF8Ref level) {
  if (level.Empty()) return;
  path.Append('\\');
  path.Append(level);
}

}  // namespace

ConfigurationLocation LocateConfigurationValue(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection,
                                               UTF8Ref valueName) {
  ConfigurationLocation location;
  switch (scope) {
    case ConfigurationScope::CompanyKey:
      location.keyPath.Assign(UTF8Ref("Software\\Wow6432Node\\Orvane"));
      AppendKeyLevel(location.keyPath, section);
      AppendKeyLevel(location.keyPath, subsection);
      location.valueName.Assign(valueName);
      return location;
    case ConfigurationScope::ClientSetting:
      location.keyPath =
          FormatUString("{key}\\_{app}_{mod}_{var}", ClientSettingsKeyPath, section, subsection, valueName);
      location.valueName.Assign(UTF8Ref("value"));
      return location;
  }
  throw UnknownConfigurationScope();
}
