// The process-wide cipher list (OpenSSL's cipher list syntax) from which TLS
// contexts are built. Configuration may change it at any time; a change takes
// effect on the contexts built after it.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

// "HIGH:!ADH:!AECDH:!kDH:!kECDH:!PSK:!SRP": strong ciphers only, none without
// authentication and none with a static Diffie-Hellman key, a pre-shared key
// or a password.
UTF8Ref DefaultCipherList() noexcept;

class CipherListSetting {
public:
  // A copy of the current text.
  static AutoUString<UTF8> Get();
  // An empty text restores DefaultCipherList.
  static void Set(UTF8Ref text);
};
