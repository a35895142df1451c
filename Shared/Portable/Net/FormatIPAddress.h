// The text of an IPAddress. IPv4 is dotted decimal, unless the IPv6 form is
// forced; IPv6 is written in one of the group forms below. The usual call
// takes the defaults: the text of every logged client address.
#pragma once

#include "Shared/Portable/Text/FixedCapacityText.h"

struct IPAddress;

// The IPv6 forms (mode):
//   0  eight groups of four digits with their leading zeros
//   1  six groups, then the last four bytes as dotted decimal
//   2  eight groups, the longest run of zero groups written as "::"
//   3  six groups with that compression, then dotted decimal
//   any other value: eight groups without compression
// Outside mode 0 a group loses its leading zeros. A single zero group counts
// as a run; of equal runs the first is compressed. Only the ":" separator
// allows the dotted tail and compression; any other separator gives eight
// groups, uncompressed. A separator of 0 means "." for IPv4 and ":" for IPv6.
// The zone is written after its separator ("%" for 0) only for the IPv6 form,
// with the zone flag set and a zone present. The longest text is 56 bytes.
FixedCapacityText<60> FormatIPAddress(const IPAddress& address, bool forceIPv6Form = false, int mode = 2,
                                      char separator = 0, bool withZone = false, char zoneSeparator = 0);
