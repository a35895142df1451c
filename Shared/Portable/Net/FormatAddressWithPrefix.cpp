#include "Shared/Portable/Net/FormatAddressWithPrefix.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Net/FormatIPAddress.h"
#include "Shared/Portable/Numbers/UserLocaleNumbers.h"

FixedCapacityText<68> FormatAddressWithPrefix(const IPAddress& address, std::uint8_t prefixLength,
                                              bool forceIPv6Form, int mode, char separator, bool withZone,
                                              char zoneSeparator) {
  const FixedCapacityText<60> addressText =
      FormatIPAddress(address, forceIPv6Form, mode, separator, withZone, zoneSeparator);
  const AutoUString<UTF8> lengthText = FormatUnsignedForUserLocale(prefixLength);
  return FixedCapacityText<68>::From(FormatUString("{a}/{s}", addressText.Ref(), lengthText.Ref()));
}
