// The web interface's certificate authority and the credentials this root
// server holds under it: the authority itself, the "platform" identity of the
// API server and the "platform-requests" identity of the server's own calls.
// Certificates live in ADMINFIELDS (one per server ID), keys in files of the
// storage folder sealed under the machine key. EnsureWebUICredentials must
// have run once before a WebUICredentials is built.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DatabaseConnection;
class FileLocation;

// One stored credential set: its ADMINFIELDS name prefix (the server ID
// follows), its key file in the storage folder, and the subject OU it is
// issued with.
struct WebUICredentialSet {
  std::string_view fieldPrefix;
  std::string_view keyFileName;
  std::string_view organizationalUnit;
};
inline constexpr WebUICredentialSet WebUICACredentialSet{"WebUICACertificate_", "EncryptedWebUICAKey",
                                                         "WebUI Certificate Authority"};
inline constexpr WebUICredentialSet APIServerCredentialSet{"APIServerCertificate_", "EncryptedAPIServerKey",
                                                           "platform"};
inline constexpr WebUICredentialSet PlatformRequestCredentialSet{"PlatCertificate_", "EncryptedPlatKey",
                                                                 "platform-requests"};

// The set's field name on the server: prefix and ServerID in decimal.
AutoUString<UTF8> WebUICredentialFieldName(const WebUICredentialSet& set, std::uint8_t serverID);

// A self-signed authority, OU and CN "WebUI Certificate Authority", valid
// 7,300 days either side of now, with a 2048-bit RSA key.
CertificateAndKey CreateWebUICertificateAuthority();
// A certificate issued by the authority for server and client use, named by
// OU and CN; its alternative names are the CN and "localhost" as DNS names,
// then each address as an IP address.
CertificateAndKey IssueWebUICertificate(const CertificateAndKey& authority, UTF8Ref organizationalUnit,
                                        UTF8Ref commonName, const std::vector<std::string>& addresses);
// Every IPv4 and IPv6 address of the machine's interfaces, loopback included,
// in the order the system lists them.
std::vector<std::string> ListInterfaceAddresses();

// When the authority's field is absent for this server: a new authority, then
// the API server and platform-request sets issued for the host of this
// server's replication URL and the machine's addresses; each key file is
// written sealed. All or nothing: the three fields are stored together, after
// the key files, so a failed creation is made again in full on the next call.
// A present field means creation is done; nothing is checked.
void EnsureWebUICredentials(DatabaseConnection& connection, const FileLocation& storageFolder);

class WebUICredentials {
public:
  // Loads the authority, platform-request and API server sets.
  // NoSuchAdminFieldException for a missing field; the file layer's and the
  // data-protection layer's errors for a missing or unreadable key file.
  WebUICredentials(DatabaseConnection& connection, const FileLocation& storageFolder);

  const CertificateAndKey& CertificateAuthority() const noexcept { return authority_; }
  const CertificateAndKey& PlatformRequests() const noexcept { return platformRequests_; }
  const CertificateAndKey& APIServer() const noexcept { return apiServer_; }

private:
  CertificateAndKey authority_;
  CertificateAndKey platformRequests_;
  CertificateAndKey apiServer_;
};
