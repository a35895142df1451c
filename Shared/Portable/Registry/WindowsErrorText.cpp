#include "Shared/Portable/Registry/WindowsErrorText.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

AutoUString<UTF8> WindowsErrorText(std::uint32_t code) {
  const auto digits = FormatHexU32(code, 1);
  const auto systemText = FormatWindowsErrorMessage(code, 0, nullptr);
  return FormatUString("Windows Error 0x{e}%: {s}", digits.Ref(), systemText.Ref());
}
