#include "Shared/Database/DatabaseSecurityData.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Portable/Zendrel/OpenSSL/BuiltInRegistrarCertificates.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"

namespace {

Masthead ParseDatabaseMasthead(const AutoUString<UTF8>& text) {
  Masthead masthead;
  Masthead::Parse(masthead, text.Ref().AsData(), DatabaseMastheadSignerKinds);
  return masthead;
}

}  // namespace

Masthead GetDatabaseMasthead(DatabaseConnection& connection) {
  return ParseDatabaseMasthead(GetAdminField(connection, MastheadFieldID));
}

Masthead GetDatabaseMastheadIncludingDeleted(DatabaseConnection& connection) {
  return ParseDatabaseMasthead(GetAdminFieldIncludingDeleted(connection, MastheadFieldID));
}

AutoX509Stack OrderSiteCertificates(const AutoX509Stack& certificates, bool strict) {
  AutoX509Stack ordered;
  AutoX509Stack others;
  for (int i = 0; i < certificates.Count(); ++i) {
    const AutoX509 certificate = certificates.At(i);
    if (FindBuiltInIssuer(certificate.get()).newerRegistrar)
      ordered.Push(certificate.get());
    else
      others.Push(certificate.get());
  }
  if (!strict || HashAlgorithmSettings::Instance().IsSignatureAlgorithm(UTF8Ref("sha1"))) ordered.PushAll(others.Get());
  return ordered;
}

AutoX509Stack ReadSiteCertificateList(DatabaseConnection& connection) {
  const AutoUString<UTF8> text = GetAdminField(connection, SiteCertificateFieldID);
  return OrderSiteCertificates(CertificatesFromPEM(text.Ref().AsData()), true);
}

AutoX509Stack ReadAllSiteCertificates(DatabaseConnection& connection) {
  const AutoUString<UTF8> text = GetAdminField(connection, SiteCertificateFieldID);
  return OrderSiteCertificates(CertificatesFromPEM(text.Ref().AsData()), false);
}

std::optional<AutoX509Stack> ReadPendingSiteCertificates(DatabaseConnection& connection) {
  const std::optional<AutoUString<UTF8>> text = FindAdminField(connection, PendingSiteCertificatesFieldID);
  if (!text) return std::nullopt;
  return CertificatesFromPEM(text->Ref().AsData());
}

AutoX509 GetPrimarySiteCertificate(DatabaseConnection& connection) { return ReadSiteCertificateList(connection).At(0); }

AutoX509 GetLastSiteCertificate(DatabaseConnection& connection) {
  const AutoX509Stack list = ReadSiteCertificateList(connection);
  return list.At(list.Count() - 1);
}
