#include "RootServer/ClientCertificateSet.h"

#include "RootServer/ServerPaths.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateFiles.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"

namespace {

bool Exists(const FileLocation& location) noexcept { return location.GetAttributes() != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::optional<ClientCertificateSet> LoadClientCertificateSet(const FileLocation& certificate,
                                                             const FileLocation& authorityCertificate,
                                                             const FileLocation& key) {
  if (!Exists(certificate) || !Exists(authorityCertificate) || !Exists(key)) return std::nullopt;
  ClientCertificateSet set;
  set.certificate = ReadCertificatePEMFile(certificate);
  set.authorityCertificate = ReadCertificatePEMFile(authorityCertificate);
  set.key = ReadPrivateKeyFile(key, true);
  return set;
}

std::optional<ClientCertificateSet> LoadClientCertificateSet() {
  return LoadClientCertificateSet(GetClientCertificatePath(), GetClientCACertificatePath(), GetClientKeyPath());
}

std::optional<ClientCertificateSet> LoadLegacyClientCertificateSet() {
  FileLocation certificate = GetLegacyClientCertificatePath();
  FileLocation authorityCertificate = GetLegacyClientCACertificatePath();
  if (!Exists(certificate) || !Exists(authorityCertificate)) {
    certificate = GetClientCertificatePath();
    authorityCertificate = GetClientCACertificatePath();
  }
  return LoadClientCertificateSet(certificate, authorityCertificate, GetClientKeyPath());
}
