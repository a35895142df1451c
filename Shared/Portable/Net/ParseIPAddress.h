// Reads the text of an IPv4 address (four decimal bytes joined by ".") or an
// IPv6 address (hexadecimal groups with at most one "::", an optional dotted
// IPv4 tail and an optional "%zone"). The tokenizer is our own, not the
// system's, so every caller reads addresses the same way.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Text/UStringRef.h"

class NotAnIPAddress : public DebuggableException {};

IPAddress ParseIPAddress(UTF8Ref text);
// Never raises: a failure gives a record of zeros with both flags clear. The
// empty text gives the valid address 0.0.0.0.
IPAddress TryParseIPAddress(UTF8Ref text) noexcept;
bool IsIPAddressText(UTF8Ref text) noexcept;
