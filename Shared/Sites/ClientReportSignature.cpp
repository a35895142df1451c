#include "Shared/Sites/ClientReportSignature.h"

#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/CRLStack.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/ValidityPeriodTolerance.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Sites/MastheadLoader.h"

#include <openssl/objects.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char RevokedComputersFileName[] = "ComputersRevoked.crl";
// The first client level whose computers all sign their messages.
constexpr std::string_view SigningClientLevel = "9.0";

struct StoreContextDeleter {
  void operator()(X509_STORE_CTX* context) const noexcept { Crypto::X509_STORE_CTX_free(context); }
};
using AutoStoreContext = std::unique_ptr<X509_STORE_CTX, StoreContextDeleter>;

// Computers keep signing with a certificate that ran out.
int TolerateValidityPeriodErrors(int ok, X509_STORE_CTX* context) {
  return AcceptOutsideValidityPeriod(ok, context, "Client report signature");
}

[[noreturn]] void Refuse(const std::string& reason, std::uint32_t computerID) {
  const std::string text =
      reason + "Discarding message from computer " + std::string(FormatDecimalU32(computerID, 1).Ref().View());
  throw ExceptionPL(UTF8Ref(text));
}

// The numbers of a dotted version; none when a part is no number.
std::optional<std::vector<std::uint32_t>> VersionNumbers(UTF8Ref version) {
  std::vector<std::uint32_t> numbers;
  std::string_view rest = version.View();
  if (rest.empty()) return std::nullopt;
  while (true) {
    const std::size_t dot = rest.find('.');
    std::uint32_t number = 0;
    if (TryParseUnsigned32(UTF8Ref(rest.substr(0, dot)), number) != ParseStatus::Parsed) return std::nullopt;
    numbers.push_back(number);
    if (dot == std::string_view::npos) return numbers;
    rest.remove_prefix(dot + 1);
  }
}

}  // namespace

bool IsLowerVersion(UTF8Ref version, UTF8Ref than) {
  const auto a = VersionNumbers(version);
  const auto b = VersionNumbers(than);
  if (!a || !b) return false;
  for (std::size_t i = 0; i < std::max(a->size(), b->size()); ++i) {
    const std::uint32_t x = i < a->size() ? (*a)[i] : 0;
    const std::uint32_t y = i < b->size() ? (*b)[i] : 0;
    if (x != y) return x < y;
  }
  return false;
}

void CheckClientReportSignature(const PKCS7Verification& verification, std::uint32_t computerID,
                                const ComputerIDSet& computersWithCertificates, const ComputerIDSet& revokedComputers,
                                const AutoX509Stack& trusted, UTF8Ref minimumClientLevel) {
  if (IsLowerVersion(minimumClientLevel, UTF8Ref(SigningClientLevel)) &&
      !computersWithCertificates.contains(computerID) &&
      HashAlgorithmSettings::Instance().IsSignatureAlgorithm(UTF8Ref("sha1"))) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "Accepting the message of computer " << computerID
                          << " without checking its signature: the computer has no certificate and the masthead "
                             "supports clients from version "
                          << minimumClientLevel;
    return;
  }

  if (verification.VerifiedSigners().empty()) Refuse("Client report has no verified signer. ", computerID);

  const AutoX509Store store = NewX509Store();
  for (int i = 0; i < trusted.Count(); ++i) X509Store::AddUnique(store.get(), trusted.At(i).get());
  Crypto::X509_STORE_set_verify_cb(store.get(), &TolerateValidityPeriodErrors);
  Crypto::X509_STORE_set_check_issued(store.get(), &CheckIssuedWithEquivalentNames);

  const VerifiedSigner& signer = verification.VerifiedSigners().front();
  AutoX509Stack untrusted(trusted.Get(), signer.certificates);
  const AutoStoreContext context(Crypto::X509_STORE_CTX_new());
  if (!context) throw X509_STORE_CTX_init_Failed();
  InitX509StoreContext(context.get(), store.get(), signer.certificate, untrusted.Get());
  if (Crypto::X509_verify_cert(context.get()) <= 0) {
    const int error = Crypto::X509_STORE_CTX_get_error(context.get());
    Refuse("Client report not validly signed (error " + std::to_string(error) + "). ", computerID);
  }

  const std::optional<std::uint32_t> signerID = FindComputerIDInCertificate(signer.certificate);
  if (!signerID || *signerID != computerID)
    Refuse("Client report signing certificate computer ID didn't match computer ID of report. ", computerID);
  if (revokedComputers.contains(computerID)) Refuse("Client certificate revoked. ", computerID);
}

void LoadRevokedComputersCRL(const STDFileList& list, const FileLocation& directory,
                             const FileLocation& actionSiteMastheadFile) {
  const UTF8Ref name(RevokedComputersFileName);
  if (list.FindEntry(FileName(name), name) == nullptr) return;
  const FileLocation file(directory, name);
  if (file.GetAttributes() == INVALID_FILE_ATTRIBUTES) return;

  const AutoX509CRL crl = ReadCRLFile(file, [](const char* message) {
    if (IsLogCategoryEnabled("debug")) LogLine("debug") << message;
  });
  Masthead masthead;
  Masthead::ReadFile(masthead, actionSiteMastheadFile, ActionSiteMastheadSignerKinds);
  AutoX509Stack signers;
  for (const auto& chain : masthead.Verification().AcceptedChains()) signers.PushAll(chain->Get());
  const AutoX509Store issuers = NewX509Store();
  for (int i = 0; i < signers.Count(); ++i) X509Store::AddUnique(issuers.get(), signers.At(i).get());
  RevocationStore::Instance().AddCRL(crl.get(), signers.Get(), issuers.get());
}
