// Loads the members of the tests' own PKI (tests/Support/TestPKI.h) as library
// objects, and reads back what a memory BIO collected. For the tests of the
// certificate layer; every helper requires the library to be initialised.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Support/TestPKI.h"

#include <openssl/bio.h>

#include <string>

namespace TestPKI {

inline AutoX509 LoadCertificate(const std::string& member) {
  const std::string pem = ReadFile(CertificatePath(member));
  AutoBIO bio = NewMemoryBIO(ConstData(pem));
  return ReadCertificatePEM(bio.get());
}

inline AutoEVPKey LoadKey(const std::string& member) {
  const std::string pem = ReadFile(KeyPath(member));
  AutoBIO bio = NewMemoryBIO(ConstData(pem));
  return ReadPrivateKey(bio.get(), ConstData());
}

// An empty writable memory BIO.
inline AutoBIO NewWritableMemoryBIO() { return NewBIO(Crypto::BIO_s_mem()); }

// Everything written into a memory BIO so far.
inline std::string MemoryBIOText(bio_st* bio) {
  char* data = nullptr;
  const long length = Crypto::BIO_ctrl(bio, BIO_CTRL_INFO, 0, &data);
  return length > 0 ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace TestPKI
