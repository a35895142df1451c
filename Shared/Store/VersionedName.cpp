#include "Shared/Store/VersionedName.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <string_view>

AutoUString<UTF8> FormatVersionedName(UTF8Ref name, std::uint32_t version) {
  return FormatUString("{name}__{version}", name, FormatDecimalU32(version, 1).Ref());
}

VersionedName ParseVersionedName(UTF8Ref text) {
  const std::string_view view = text.View();
  VersionedName result;
  const std::size_t separator = view.rfind("__");
  if (separator == std::string_view::npos) {
    result.Name.Assign(text);
    return result;
  }
  result.Version = ParseUnsigned32(UTF8Ref(view.substr(separator + 2)));
  result.Name.Assign(UTF8Ref(view.substr(0, separator)));
  return result;
}

AutoUString<UTF8> StripSiteNameVersion(UTF8Ref siteName) { return std::move(ParseVersionedName(siteName).Name); }
