#include "Shared/Database/Certificates/CertificateChain.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/ODBCParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <openssl/x509_vfy.h>

#include <optional>

namespace {

constexpr std::size_t NameLineLength = 2048;
// Far above any real chain; ends a walk through certificates that issue one
// another in a circle.
constexpr int MaximumChainLength = 16;

bool IssuedBy(X509* certificate, X509* issuer) {
  if (CompareX509Names(Crypto::X509_get_subject_name(issuer), Crypto::X509_get_issuer_name(certificate)) != 0)
    return false;
  const AutoEVPKey key = CertificatePublicKey(issuer);
  return key && VerifiedByKey(certificate, key.get());
}

bool SelfIssued(X509* certificate) { return IssuedBy(certificate, certificate); }

std::optional<AutoX509> FindStoredIssuer(DatabaseConnection& connection, X509* certificate) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBindCharParameter<NameLineLength> issuerName;
  issuerName.Bind(statement, 1, CertificateNameLine(Crypto::X509_get_issuer_name(certificate)).Ref(), false);
  statement.ExecuteDirect(UTF8Ref(CertificatesBySubjectSelect));
  std::optional<AutoX509> found;
  while (statement.Fetch()) {
    AutoX509 candidate = X509FromDER(statement.GetBinaryColumn(1).Ref().AsData());
    if (!IssuedBy(certificate, candidate.get())) continue;
    const bool issuedByNewerRegistrar = FindBuiltInIssuer(candidate.get()).newerRegistrar;
    found = std::move(candidate);
    if (!issuedByNewerRegistrar) break;
  }
  return found;
}

std::optional<AutoX509> FindIssuerAmong(const AutoX509Stack& certificates, X509* certificate) {
  for (int i = 0; i < certificates.Count(); ++i) {
    AutoX509 candidate = certificates.At(i);
    if (IssuedBy(certificate, candidate.get())) return candidate;
  }
  return std::nullopt;
}

bool Contains(const AutoX509Stack& stack, X509* certificate) {
  for (int i = 0; i < stack.Count(); ++i)
    if (Crypto::X509_cmp(stack.At(i).get(), certificate) == 0) return true;
  return false;
}

AutoX509Stack WalkIssuers(DatabaseConnection& connection, X509* certificate, bool withSiteCertificates) {
  AutoX509Stack chain;
  std::optional<AutoX509Stack> siteCertificates;
  AutoX509 current = DuplicateX509(certificate);
  while (chain.Count() < MaximumChainLength && !SelfIssued(current.get())) {
    std::optional<AutoX509> issuer = FindStoredIssuer(connection, current.get());
    if (!issuer && withSiteCertificates) {
      if (!siteCertificates) siteCertificates = ReadAllSiteCertificates(connection);
      issuer = FindIssuerAmong(*siteCertificates, current.get());
    }
    if (!issuer || Contains(chain, issuer->get()) || Crypto::X509_cmp(issuer->get(), certificate) == 0) break;
    chain.Push(issuer->get());
    current = std::move(*issuer);
  }
  return chain;
}

}  // namespace

AutoUString<UTF8> CertificateNameLine(const X509_NAME* name) {
  char line[NameLineLength + 1] = {};
  if (Crypto::X509_NAME_oneline(name, line, sizeof line) == nullptr) return AutoUString<UTF8>();
  return AutoUString<UTF8>(UTF8Ref(std::string_view(line)));
}

AutoX509 GetIssuerCertificate(DatabaseConnection& connection, X509* certificate) {
  std::optional<AutoX509> issuer = FindStoredIssuer(connection, certificate);
  if (!issuer) throw UnableToFindCertificate();
  return std::move(*issuer);
}

AutoX509Stack GetCertificateChain(DatabaseConnection& connection, X509* certificate) {
  return WalkIssuers(connection, certificate, false);
}

AutoX509Stack BuildCertificateChain(DatabaseConnection& connection, X509* certificate) {
  return WalkIssuers(connection, certificate, true);
}

AutoX509Stack LookupSigningChain(DatabaseConnection& connection, X509* certificate) {
  AutoX509Stack chain;
  chain.Push(certificate);
  chain.PushAll(GetCertificateChain(connection, certificate).Get());
  return chain;
}
