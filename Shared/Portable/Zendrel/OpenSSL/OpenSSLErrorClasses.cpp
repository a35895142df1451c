#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"

void ThrowReadPrivateKeyFailed() {
  if (IsDisabledForFIPSError(CurrentThreadOpenSSLErrorQueue().PeekOldest())) throw DisabledForFIPSReadFailed();
  throw ReadPrivateKeyFailed();
}
