#include "Shared/Portable/Settings/ConfigurationNumber.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Registry/RegistryValues.h"

ConfigurationNumber::ConfigurationNumber(ConfigurationScope scope, UTF8Ref section, UTF8Ref subsection,
                                         UTF8Ref valueName, std::uint32_t defaultValue)
    : location_(LocateConfigurationValue(scope, section, subsection, valueName)), value_(defaultValue) {
  switch (scope) {
    case ConfigurationScope::CompanyKey:
      ReadRegistryDword(HKEY_LOCAL_MACHINE, location_.keyPath, location_.valueName, value_);
      return;
    case ConfigurationScope::ClientSetting: {
      AutoUString<UTF8> text;
      if (ReadRegistryString(HKEY_LOCAL_MACHINE, location_.keyPath, location_.valueName, text))
        TryParseUnsigned32(text, value_);
      return;
    }
  }
}
