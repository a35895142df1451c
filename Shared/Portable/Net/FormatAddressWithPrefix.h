// The text of a network with its prefix length: the address as FormatIPAddress
// writes it under the same options, "/", and the length ("10.1.0.0/16").
// A text over 68 bytes raises ConstDataCapacityExceeded.
#pragma once

#include "Shared/Portable/Text/FixedCapacityText.h"

#include <cstdint>

struct IPAddress;

FixedCapacityText<68> FormatAddressWithPrefix(const IPAddress& address, std::uint8_t prefixLength,
                                              bool forceIPv6Form = false, int mode = 2, char separator = 0,
                                              bool withZone = false, char zoneSeparator = 0);
