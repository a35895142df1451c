#include "Relay/ServerTasks/WebUICredentials.h"

#include "Relay/ServerTasks/ClientCAKeyAccess.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DatabaseTransaction.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Extensions.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Sites/ReplicationServers.h"

#include <openssl/obj_mac.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int KeyBits = 2048;
// 7,300 days either side of the moment of issue.
constexpr std::int64_t ValiditySeconds = 630'720'000;
constexpr std::string_view AuthorityName = "WebUI Certificate Authority";

// A version-3 certificate with a random serial, the validity, a new key and
// the subject; the issuer and extensions are the caller's.
struct CertificateShell {
  AutoX509 certificate;
  AutoEVPKey key;
};

CertificateShell MakeCertificateShell(UTF8Ref organizationalUnit, UTF8Ref commonName) {
  CertificateShell shell{NewX509(), GenerateRSAKey(KeyBits)};
  X509* const certificate = shell.certificate.get();
  SetX509Version(certificate, 2);
  // Four random bytes read as a signed 32-bit number: the serial is negative
  // when the top bit is set, and is compared as that signed value.
  const AutoASN1Integer serial = NewASN1Integer(static_cast<std::int32_t>(RandomSerialNumber()));
  SetX509SerialNumber(certificate, serial.get());
  SetX509NotBefore(certificate, ASN1TimeFromNow(-ValiditySeconds).get());
  SetX509NotAfter(certificate, ASN1TimeFromNow(ValiditySeconds).get());
  SetX509PublicKey(certificate, shell.key.get());

  const AutoX509Name name = NewX509Name();
  AddX509NameEntry(name.get(), NID_countryName, UTF8Ref("US"), 0);
  AddX509NameEntry(name.get(), NID_stateOrProvinceName, UTF8Ref("Default State"), 0);
  AddX509NameEntry(name.get(), NID_localityName, UTF8Ref("Default City"), 0);
  AddX509NameEntry(name.get(), NID_organizationName, UTF8Ref("Nerith"), 0);
  AddX509NameEntry(name.get(), NID_organizationalUnitName, organizationalUnit, 0);
  AddX509NameEntry(name.get(), NID_commonName, commonName, 0);
  SetX509SubjectName(certificate, name.get());
  return shell;
}

// An extension from its configuration text, in the context of its issuer.
void AddConfiguredExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context{};
  Crypto::X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  const AutoX509Extension extension(Crypto::X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
  if (!extension) throw MakeX509Extension_Failed();
  AddCertificateExtension(certificate, extension.get());
}

// The extensions of an issued certificate but its alternative names.
void AddIssuedExtensions(X509* certificate, X509* issuer) {
  AddConfiguredExtension(certificate, issuer, NID_subject_key_identifier, "hash");
  AddConfiguredExtension(certificate, issuer, NID_authority_key_identifier, "keyid,issuer:always");
  AddConfiguredExtension(certificate, issuer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
  AddConfiguredExtension(certificate, issuer, NID_basic_constraints, "critical,CA:FALSE");
  AddConfiguredExtension(certificate, issuer, NID_ext_key_usage, "serverAuth,clientAuth");
}

FileLocation KeyFile(const FileLocation& storageFolder, const WebUICredentialSet& set) {
  return storageFolder.Child(FileName(UTF8Ref(set.keyFileName)));
}

CertificateAndKey LoadCredentials(DatabaseConnection& connection, const FileLocation& storageFolder,
                                  const WebUICredentialSet& set, std::uint8_t serverID) {
  const AutoX509 certificate =
      CertificateFromPEM(GetAdminFieldByName(connection, WebUICredentialFieldName(set, serverID).Ref()).Ref().AsData());
  const AutoEVPKey key = LoadProtectedPrivateKey(KeyFile(storageFolder, set));
  return CertificateAndKey(certificate.get(), key.get());
}

}  // namespace

AutoUString<UTF8> WebUICredentialFieldName(const WebUICredentialSet& set, std::uint8_t serverID) {
  return AutoUString<UTF8>(UTF8Ref(std::string(set.fieldPrefix) + std::to_string(serverID)));
}

CertificateAndKey CreateWebUICertificateAuthority() {
  CertificateShell shell = MakeCertificateShell(UTF8Ref(AuthorityName), UTF8Ref(AuthorityName));
  X509* const certificate = shell.certificate.get();
  SetX509IssuerName(certificate, Crypto::X509_get_subject_name(certificate));
  AddConfiguredExtension(certificate, certificate, NID_subject_key_identifier, "hash");
  AddConfiguredExtension(certificate, certificate, NID_authority_key_identifier, "keyid,issuer:always");
  AddConfiguredExtension(certificate, certificate, NID_basic_constraints, "CA:TRUE");
  SignX509(certificate, shell.key.get(), SHA256DigestMethod());
  return CertificateAndKey(certificate, shell.key.get());
}

CertificateAndKey IssueWebUICertificate(const CertificateAndKey& authority, UTF8Ref organizationalUnit,
                                        UTF8Ref commonName, const std::vector<std::string>& addresses) {
  CertificateShell shell = MakeCertificateShell(organizationalUnit, commonName);
  X509* const certificate = shell.certificate.get();
  X509* const issuer = authority.certificate.get();
  SetX509IssuerName(certificate, Crypto::X509_get_subject_name(issuer));
  AddIssuedExtensions(certificate, issuer);
  std::string names = "DNS:" + commonName.ToStdString() + ",DNS:localhost";
  for (const std::string& address : addresses) names += ",IP:" + address;
  AddConfiguredExtension(certificate, issuer, NID_subject_alt_name, names);
  SignX509(certificate, authority.key.get(), SHA256DigestMethod());
  return CertificateAndKey(certificate, shell.key.get());
}

std::vector<std::string> ListInterfaceAddresses() {
  ifaddrs* list = nullptr;
  ThrowLastWindowsErrorIfFalse(::getifaddrs(&list) == 0);
  const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(list, &::freeifaddrs);
  std::vector<std::string> addresses;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr) continue;
    char text[64];
    switch (entry->ifa_addr->sa_family) {
      case AF_INET:
        if (::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
                        sizeof text) == nullptr)
          throw ExceptionPL(UTF8Ref("Failed to convert ipv4 address to string"));
        break;
      case AF_INET6:
        if (::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr, text,
                        sizeof text) == nullptr)
          throw ExceptionPL(UTF8Ref("Failed to convert ipv6 address to string"));
        break;
      default:
        continue;
    }
    addresses.emplace_back(text);
  }
  return addresses;
}

void EnsureWebUICredentials(DatabaseConnection& connection, const FileLocation& storageFolder) {
  const std::uint8_t serverID = GetServerID(connection);
  if (FindAdminFieldByName(connection, WebUICredentialFieldName(WebUICACredentialSet, serverID).Ref())) return;

  // The authority's field marks creation as done, so it may appear only with
  // everything else: all three sets are made first, their key files are put
  // in place, and the three fields are stored in one transaction. A failure
  // at any step leaves no field, and the next start makes all three anew
  // (over any key files written before the failure).
  const AutoUString<UTF8> url = GetReplicationServer(connection, serverID).url;
  const URLInfo parsed(url.Ref());
  const std::vector<std::string> addresses = ListInterfaceAddresses();
  const CertificateAndKey authority = CreateWebUICertificateAuthority();
  const CertificateAndKey apiServer =
      IssueWebUICertificate(authority, UTF8Ref(APIServerCredentialSet.organizationalUnit), parsed.GetHost(), addresses);
  const CertificateAndKey platformRequests = IssueWebUICertificate(
      authority, UTF8Ref(PlatformRequestCredentialSet.organizationalUnit), parsed.GetHost(), addresses);

  const std::pair<const WebUICredentialSet&, const CertificateAndKey&> sets[] = {
      {WebUICACredentialSet, authority}, {APIServerCredentialSet, apiServer},
      {PlatformRequestCredentialSet, platformRequests}};
  for (const auto& [set, credentials] : sets)
    WritePrivateKeyFile(credentials.key.get(), KeyFile(storageFolder, set), true);
  DatabaseTransaction transaction(connection);
  for (const auto& [set, credentials] : sets)
    SetAdminFieldByName(connection, WebUICredentialFieldName(set, serverID).Ref(),
                        UTF8Ref(CertificatePEMText(credentials.certificate.get())));
  transaction.Commit();
}

WebUICredentials::WebUICredentials(DatabaseConnection& connection, const FileLocation& storageFolder) {
  const std::uint8_t serverID = GetServerID(connection);
  authority_ = LoadCredentials(connection, storageFolder, WebUICACredentialSet, serverID);
  platformRequests_ = LoadCredentials(connection, storageFolder, PlatformRequestCredentialSet, serverID);
  apiServer_ = LoadCredentials(connection, storageFolder, APIServerCredentialSet, serverID);
}
