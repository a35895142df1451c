#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/PipelineBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <algorithm>

namespace {

// Collects what the library writes through a "data writer" BIO into a string.
template <class Write>
std::string CollectText(Write write) {
  std::string text;
  StringReceiver receiver(text);
  receiver.Start();
  AutoBIO bio = NewDataWriterBIO(receiver);
  write(bio.get());
  FlushBIO(bio.get());
  receiver.End();
  return text;
}

}  // namespace

AutoX509 CertificateFromPEM(ConstData text) {
  RequireOpenSSLInitialized();
  AutoBIO bio = NewMemoryBIO(text);
  return ReadCertificatePEM(bio.get());
}

AutoX509Stack CertificatesFromPEM(ConstData text) {
  RequireOpenSSLInitialized();
  AutoBIO bio = NewMemoryBIO(text);
  return ReadX509StackPEM(bio.get());
}

AutoCertificateRequest CertificateRequestFromPEM(ConstData text) {
  RequireOpenSSLInitialized();
  AutoBIO bio = NewMemoryBIO(text);
  return ReadCertificateRequestPEM(bio.get());
}

AutoX509Stack CertificatesFromDER(ConstData der) {
  RequireOpenSSLInitialized();
  return X509StackFromDER(der);
}

AutoX509Stack CertificatesFromBase64DER(ConstData text) {
  RequireOpenSSLInitialized();
  const std::vector<std::uint8_t> der = Base64DecodeBytes(UTF8Ref::FromData(text));
  return CertificatesFromDER(ConstData(der.data(), der.size()));
}

std::string CertificatePEMText(const X509* certificate) {
  RequireOpenSSLInitialized();
  return CollectText([&](BIO* bio) { WriteCertificatePEM(bio, certificate); });
}

std::string CertificateStackText(const X509Stack* stack, StackIndexRange range, const CertificateWriter& writer) {
  RequireOpenSSLInitialized();
  const int count = stack != nullptr ? Crypto::OPENSSL_sk_num(reinterpret_cast<const stack_st*>(stack)) : 0;
  const int first = std::max(range.first, 0);
  const int last = range.last < 0 ? count : std::min(range.last, count);
  return CollectText([&](BIO* bio) {
    for (int i = first; i < last; ++i) {
      writer(bio, static_cast<X509*>(Crypto::OPENSSL_sk_value(reinterpret_cast<const stack_st*>(stack), i)));
      BIOWrite(bio, ConstData(std::string_view("\n")));
    }
  });
}

std::string CertificateStackText(const X509Stack* stack, StackIndexRange range) {
  return CertificateStackText(stack, range, &WriteCertificateText);
}

std::string PrivateKeyPEMText(const EVP_PKEY* key) {
  RequireOpenSSLInitialized();
  return CollectText([&](BIO* bio) { WritePrivateKey(bio, key, nullptr, ConstData()); });
}
