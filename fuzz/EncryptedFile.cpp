// Reading the encrypted file form ("##SE001"): the magic, the PKCS#7
// enveloped structure in its streamed form and the recipient infos. The target
// holds no key, so every stream ends in NoMatchingRecipient at best; what is
// fuzzed is the reading up to that point.
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Decryptor.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "fuzz/FuzzSupport.h"

#include <array>
#include <exception>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitializeOpenSSL(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<CertificateAndKey> noKeys;
  try {
    ConstDataReader source(FuzzBytes(data, size));
    PKCS7Decryptor decryptor;
    decryptor.Open(source, noKeys);
    std::array<std::uint8_t, 1024> buffer;
    while (!decryptor.AtEnd()) {
      MutableData free(buffer.data(), buffer.data() + buffer.size());
      decryptor.ReadSome(free);
    }
  } catch (const std::exception&) {
    // FormatError, ASN.1 decoding failures, NoMatchingRecipient.
  }
  return 0;
}
