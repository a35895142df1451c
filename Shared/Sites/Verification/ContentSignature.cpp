#include "Shared/Sites/Verification/ContentSignature.h"

#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessagePartMaker.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Sites/PropagationSite.h"
#include "Shared/Sites/Verification/AuthenticationInterface.h"
#include "Shared/Sites/Verification/TextfieldsHash.h"
#include "Shared/Sites/Verification/VerifyRemedoReceiver.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <set>
#include <vector>

namespace {

AutoUString<UTF8> VerifyOwnSiteItem(const ORVRemedo& item, AuthenticationInterface& authentication) {
  const PropagationSite site = item.GetPropagationSite();
  PKCS7Verification verification;
  const AutoX509Stack certificates = authentication.GetCertificates(site);
  verification.AddChainCertificates(certificates.Get());
  const AutoUString<IANANamedTextEncoding> signedText = authentication.GetSignedContent(item.GetID());
  if (!item.TextfieldsHashes()) throw InvalidTextfieldsHash();
  VerifyTextfieldsHash(signedText, *item.TextfieldsHashes(), site, authentication.GetMasthead(), false, verification);
  return AutoUString<UTF8>(item.Issuer());
}

void VerifyGatheredItem(const ORVRemedo& item, AuthenticationInterface& authentication) {
  const auto siteID = static_cast<std::int32_t>(item.GetID().SiteID);
  const ORVSite site = authentication.GetSite(siteID);
  const FileLocation directory = authentication.GetSiteDirectory(siteID);
  STDFileList listing(false);
  STDFileList::LoadUnsigned(directory.Child(FileName(authentication.GetSiteDirectoryListing())), site.latestVersion,
                            listing);

  const UTF8Ref digestName = item.GetDigestFileName();
  const FileName digestFile(digestName);
  const FileListEntry* entry = listing.FindEntry(digestFile, digestName);
  if (entry == nullptr)
    throw RemedoSignatureVerificationFailure(
        FormatUString(LookUpFormatOverride("Digest file \"{name}\" not found in site directory listing."), digestName)
            .Ref());

  std::vector<OpenSSLHashValue> expected;
  std::set<int> algorithms;
  for (const FileListDigest& digest : entry->digests) {
    expected.push_back(OpenSSLHashValue::FromHex(UTF8Ref(digest.hex), digest.algorithm.Ref()));
    algorithms.insert(expected.back().Algorithm());
  }
  HashSet checksums;
  checksums.SetAlgorithms(algorithms);
  VerifyRemedoReceiver receiver(item, directory);
  MessagePartMaker parts;
  parts.SetTarget(receiver);
  MessageMaker message(parts);
  LineMaker lines(message);
  DataTee2 tee(checksums, lines);
  SendFileToReceiver(directory.Child(digestFile), tee);

  for (const OpenSSLHashValue& digest : expected) {
    if (checksums.Find(digest.Algorithm())->Value() == digest) continue;
    throw RemedoSignatureVerificationFailure(
        FormatUString(LookUpFormatOverride("Checksum ({hash}) of digest file \"{name}\" does not match."),
                      digest.AlgorithmName(), digestName)
            .Ref());
  }
}

}  // namespace

std::optional<AutoUString<UTF8>> VerifyContentSignature(const ORVRemedo& item,
                                                        AuthenticationInterface& authentication) {
  if (item.IsActionSiteItem()) return VerifyOwnSiteItem(item, authentication);
  VerifyGatheredItem(item, authentication);
  return std::nullopt;
}

bool IsContentSignatureValid(const ORVRemedo& item, AuthenticationInterface& authentication) noexcept {
  try {
    VerifyContentSignature(item, authentication);
    return true;
  } catch (...) {
    return false;
  }
}
