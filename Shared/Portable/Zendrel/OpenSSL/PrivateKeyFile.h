// Private keys in files: unencrypted PKCS#8 PEM, or that text sealed under the
// machine key. A key is written to a temporary file that is 0600 from its
// creation, synced and moved over the target: readers see the old key or the
// whole new one, and nobody else ever can.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

class FileLocation;

// The key of the file; protectedFile says whether it is sealed. The file
// layer's errors for a file that cannot be read, ProtectedDataRejected for
// sealed bytes that do not open, ReadPrivateKeyFailed (or
// DisabledForFIPSReadFailed) for bytes that hold no unencrypted PEM key.
AutoEVPKey ReadPrivateKeyFile(const FileLocation& location, bool protectedFile);

// Writes the key to the target, sealed when protect is set. Every failure
// raises and removes the temporary file; the target is then unchanged.
void WritePrivateKeyFile(const EVP_PKEY* key, const FileLocation& target, bool protect);

// A key file larger than this holds no key and is not read.
inline constexpr std::size_t MaximumPrivateKeyFileSize = 1024 * 1024;
