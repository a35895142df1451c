#include "Shared/Portable/Masthead/MastheadEncryptionCertificate.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"
#include "Shared/Portable/Masthead/MastheadMaker.h"
#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

#include <string>
#include <string_view>

namespace {

std::string_view ModeName(bool fips) { return fips ? "FIPS" : "non-FIPS"; }

}  // namespace

MastheadFIPSChoiceMismatch::MastheadFIPSChoiceMismatch(bool chosen)
    : ExceptionPL(FormatUString(
          "The program started in {chosen} mode, but the verified masthead asks for {asked} mode; the masthead file "
          "changed or its unverified copy was not genuine. Stopping.",
          ModeName(chosen), ModeName(!chosen))) {}

AutoX509 ReadEncryptionCertificate(ConstData mastheadText) {
  MastheadHeaderFields fields;
  MastheadPartRanges ranges;
  PKCS7Verification verification;
  MastheadSignaturePolicy policy;
  policy.Configure(fields, EncryptionCertificateMastheadKinds);
  MastheadHeaderSetMaker headers;
  headers.Bind(fields, MastheadFormatVersion);
  MastheadPartLocator parts;
  parts.Reset(ranges);
  ParseMastheadMessage(mastheadText, headers, parts, verification, policy);
  if (MastheadPartRanges::IsEmpty(ranges.encryptionCertificate)) throw NoEncryptionCertificateFound();
  const AutoBIO bio = NewMemoryBIO(MastheadPartRanges::Slice(mastheadText, ranges.encryptionCertificate));
  return ReadCertificatePEM(bio.get());
}

AutoX509 ReadEncryptionCertificate(const FileLocation& mastheadFile) {
  const std::string text = ReadMastheadFileText(mastheadFile);
  return ReadEncryptionCertificate(ConstData(text));
}

bool MastheadFileRequiresFIPS(const FileLocation& mastheadFile) {
  return ReadUnverifiedMastheadHeaders(mastheadFile).requireFIPS != 0;
}

void ConfirmMastheadFIPSChoice(const FileLocation& mastheadFile, bool chosen) {
  Masthead masthead;
  Masthead::ReadFile(masthead, mastheadFile, EncryptionCertificateMastheadKinds);
  if ((masthead.Headers().requireFIPS != 0) != chosen) throw MastheadFIPSChoiceMismatch(chosen);
}
