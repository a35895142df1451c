#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct RegistrarFileSetting {
  const char* valueName;
  const char* defaultFile;
};

constexpr RegistrarFileSetting kSettings[] = {
    {"RegistrarOlderOneFile", "/etc/hestral/registrar-older-one.der"},
    {"RegistrarOlderTwoFile", "/etc/hestral/registrar-older-two.der"},
    {"RegistrarNewerFile", "/etc/hestral/registrar-newer.der"},
};

// A registrar certificate is a few kilobytes; anything much larger is no
// certificate and is not read into memory whole.
constexpr std::size_t kMaximumFileSize = 64 * 1024;

std::string ReadAll(bio_st* bio) {
  std::string bytes;
  std::array<char, 4096> chunk{};
  for (;;) {
    const int count = Crypto::BIO_read(bio, chunk.data(), static_cast<int>(chunk.size()));
    if (count <= 0) break;
    bytes.append(chunk.data(), static_cast<std::size_t>(count));
    if (bytes.size() > kMaximumFileSize) throw CreateX509Failed();
  }
  return bytes;
}

bool Missing(const FileLocation& file) {
  struct stat status {};
  return ::lstat(file.GetNativePath().c_str(), &status) != 0 && errno == ENOENT;
}

}  // namespace

FileLocation BuiltInRegistrarCertificateFile(BuiltInRegistrar which) {
  const RegistrarFileSetting& setting = kSettings[static_cast<int>(which)];
  const ConfigurationString file(ConfigurationScope::CompanyKey, "Hestral Server", "Certificates",
                                 UTF8Ref(std::string_view(setting.valueName)),
                                 UTF8Ref(std::string_view(setting.defaultFile)));
  return FileLocation(file.Value());
}

AutoX509 BuiltInRegistrarCertificate(BuiltInRegistrar which) {
  return ReadTrustAnchorCertificate(BuiltInRegistrarCertificateFile(which));
}

AutoX509 ReadTrustAnchorCertificate(const FileLocation& file) {
  RequireOpenSSLInitialized();
  const AutoBIO bio = OpenTrustAnchorFileBIO(file);
  return X509FromDER(ConstData(ReadAll(bio.get())));
}

bool TrustAnchorFileMissing(const FileLocation& file) { return Missing(file); }

BuiltInIssuer FindBuiltInIssuer(X509* certificate) {
  const X509_NAME* issuer = Crypto::X509_get_issuer_name(certificate);
  for (const BuiltInRegistrar which : {BuiltInRegistrar::OlderOne, BuiltInRegistrar::OlderTwo, BuiltInRegistrar::Newer}) {
    if (Missing(BuiltInRegistrarCertificateFile(which))) continue;
    const AutoX509 registrar = BuiltInRegistrarCertificate(which);
    if (Crypto::X509_NAME_cmp(issuer, Crypto::X509_get_subject_name(registrar.get())) == 0)
      return {true, which == BuiltInRegistrar::Newer};
  }
  return {};
}
