#include "Shared/Sites/ServerSigningCertificates.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Certificates/CertificateChain.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Sites/ReplicationServers.h"

#include <openssl/x509.h>

#include <set>
#include <string>

namespace {

// Names match and the issuer's key verifies the signature: names alone are
// easy to copy into a certificate of one's own.
bool Issued(X509* issuer, X509* subject) {
  if (Crypto::X509_check_issued(issuer, subject) != X509_V_OK) return false;
  const AutoEVPKey key = CertificatePublicKey(issuer);
  return key && VerifiedByKey(subject, key.get());
}

bool IssuedByAny(const AutoX509Stack& issuers, X509* subject) {
  for (int i = 0; i < issuers.Count(); ++i)
    if (Issued(issuers.At(i).get(), subject)) return true;
  return false;
}

// An unknown name gives no digest.
std::set<int> DigestSet(UTF8Ref name) {
  const int nid = HashAlgorithmFromMicalg(name);
  if (nid == HashAlgorithms::None) return {};
  return {nid};
}

}  // namespace

FileLocation GetEncryptedServerSigningKeyPath(const FileLocation& storageFolder) {
  return FileLocation(storageFolder, "EncryptedServerSigningKey");
}

AutoUString<UTF8> ServerSigningCertificateFieldName(DatabaseConnection& connection) {
  AutoUString<UTF8> name(UTF8Ref("ServerSigningCertificate_"));
  name.Append(FormatDecimalU32(GetServerID(connection), 1).Ref());
  return name;
}

bool ServerSigningKeyIsAvailable(DatabaseConnection& connection, const FileLocation& storageFolder) {
  if (GetEncryptedServerSigningKeyPath(storageFolder).GetAttributes() == INVALID_FILE_ATTRIBUTES) return false;
  return FindAdminFieldByName(connection, ServerSigningCertificateFieldName(connection)).has_value();
}

AutoX509 ReadServerSigningCertificate(DatabaseConnection& connection) {
  return CertificateFromPEM(GetAdminFieldByName(connection, ServerSigningCertificateFieldName(connection)).Ref().AsData());
}

AutoX509 ReadServerSigningCertificateIncludingDeleted(DatabaseConnection& connection) {
  return CertificateFromPEM(
      GetAdminFieldByNameIncludingDeleted(connection, ServerSigningCertificateFieldName(connection)).Ref().AsData());
}

AutoX509Stack LoadServerSigningCertificates(DatabaseConnection& connection) {
  const auto text = FindAdminFieldByName(connection, ServerSigningCertificateFieldName(connection));
  if (!text || text->Ref().Empty()) return AutoX509Stack();
  const AutoX509Stack stored = CertificatesFromPEM(text->Ref().AsData());
  const AutoX509Stack siteCertificates = ReadSiteCertificateList(connection);
  AutoX509Stack issued;
  for (int i = 0; i < stored.Count(); ++i) {
    const AutoX509 certificate = stored.At(i);
    if (IssuedByAny(siteCertificates, certificate.get())) issued.Push(certificate.get());
  }
  return issued;
}

AutoX509 CurrentServerSigningCertificate(DatabaseConnection& connection) {
  const AutoX509Stack loaded = LoadServerSigningCertificates(connection);
  if (loaded.Count() != 0) {
    const AutoX509Stack siteCertificates = ReadSiteCertificateList(connection);
    const AutoX509 authority = siteCertificates.At(siteCertificates.Count() - 1);
    for (int i = 0; i < loaded.Count(); ++i) {
      AutoX509 certificate = loaded.At(i);
      if (Issued(authority.get(), certificate.get())) return certificate;
    }
  }
  return ReadServerSigningCertificate(connection);
}

std::vector<MessageSigner> MakeSignerList(DatabaseConnection& connection, X509* signingCertificate,
                                          AutoX509Stack& certificates) {
  certificates = LookupSigningChain(connection, signingCertificate);
  if (certificates.Count() == 1) {
    AutoX509Stack loaded = LoadServerSigningCertificates(connection);
    if (loaded.Count() != 0 && SamePublicKey(loaded.At(0).get(), signingCertificate)) certificates = std::move(loaded);
  }

  std::vector<std::string> names = HashAlgorithmSettings::Instance().SignatureAlgorithms().Names();
  std::vector<MessageSigner> signers;
  int first = 0;
  if (certificates.Count() >= 2) {
    for (auto name = names.begin(); name != names.end(); ++name) {
      if (*name != "sha256") continue;
      names.erase(name);
      signers.push_back({certificates.At(0).get(), {HashAlgorithms::SHA256}});
      first = 1;
      break;
    }
  }
  for (const std::string& name : names) {
    const std::set<int> digests = DigestSet(UTF8Ref(name));
    for (int i = first; i < certificates.Count(); ++i) signers.push_back({certificates.At(i).get(), digests});
  }
  return signers;
}
