// A parsed masthead: the signed document that describes one site of a
// deployment. Parse and ReadFile accept it only when its signature verifies
// and a registrar of the requested kinds issued the signer; after a failed
// read the record is partly filled and must be discarded.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Masthead/MastheadHeaderFields.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"

#include <cstdint>
#include <string>
#include <vector>

class FileLocation;

// The document is not a masthead: its content is neither multipart/related of
// the masthead type nor multipart/signed, or it nests signed content deeper
// than a masthead ever does.
class NotAMasthead : public DebuggableException {};
// OperatorAt with an index not below the count.
class BadOperatorIndex : public DebuggableException {};

// The bit mask of the masthead kinds a reader accepts, by the registrar that
// issued the signer: 1 enterprise site, 2 and 4 action site, 8 consumer site.
using MastheadSignerKinds = std::uint32_t;

// Where the parts lie in the masthead text: the body's first byte offset in
// the low 32 bits, the offset just past it in the high 32 bits, the body as it
// stands in its transfer encoding. Equal halves (0 for an absent part) mean
// the part is empty.
struct MastheadPartRanges {
  std::uint64_t icon = 0;
  std::uint64_t displayName = 0;
  std::uint64_t operatorList = 0;
  std::uint64_t encryptionCertificate = 0;

  static std::uint32_t Start(std::uint64_t range) noexcept { return static_cast<std::uint32_t>(range); }
  static std::uint32_t End(std::uint64_t range) noexcept { return static_cast<std::uint32_t>(range >> 32); }
  static bool IsEmpty(std::uint64_t range) noexcept { return End(range) <= Start(range); }
  // The bytes of the range within the masthead text; empty when the range is
  // empty or lies outside the text.
  static ConstData Slice(ConstData text, std::uint64_t range) noexcept;
};

struct MastheadOperator {
  std::int32_t sequence = 0;
  std::string commonName;
  std::string type;
  std::string databaseName;
  bool enabled = false;
  // False when another operator without database identity has the same
  // common name and type (compared without ASCII case).
  bool unique = false;
  bool databaseIdentity = false;

  // Sequence, common name and type byte for byte, database name without
  // ASCII case, and enabled; unique and database identity are not compared.
  bool operator==(const MastheadOperator& other) const noexcept;
};

class Masthead {
public:
  Masthead() = default;
  Masthead(const Masthead& other);
  // Re-adds every operator through AddOperator.
  Masthead& operator=(const Masthead& other);

  // Reads and verifies a masthead held in memory.
  static void Parse(Masthead& record, ConstData text, MastheadSignerKinds signerKinds);
  // The same for a masthead file. The file layer's errors pass through; a file
  // larger than MaximumFileSize is no masthead.
  static void ReadFile(Masthead& record, const FileLocation& location, MastheadSignerKinds signerKinds);
  static constexpr std::size_t MaximumFileSize = 16 * 1024 * 1024;

  // Fills the operator list from the text of an operator-list part; false,
  // leaving the list empty, when the text does not begin with its "version=2"
  // line.
  static bool ParseOperatorList(Masthead& record, ConstData text);
  void AddOperator(MastheadOperator entry);
  void ClearOperators() noexcept { operators_.clear(); }
  std::size_t OperatorCount() const noexcept { return operators_.size(); }
  // By database name, without ASCII case.
  bool HasOperator(UTF8Ref databaseName) const noexcept;
  // The first match, or an empty operator (sequence 0) when there is none.
  const MastheadOperator& FindOperator(UTF8Ref databaseName) const noexcept;
  const MastheadOperator& FindOperatorBySequence(std::int32_t sequence) const noexcept;
  // BadOperatorIndex when index is not below the count.
  const MastheadOperator& OperatorAt(std::size_t index) const;
  const std::vector<MastheadOperator>& Operators() const noexcept { return operators_; }

  // The header's names split at ';' and trimmed, or "sha256", "sha1" when the
  // header is absent or empty. Derived on first use after a parse.
  const std::vector<std::string>& DownloadHashAlgorithms();
  const std::vector<std::string>& SignatureHashAlgorithms();
  // No entry is exactly "sha1".
  bool DownloadListExcludesSHA1();
  bool SignatureListExcludesSHA1();

  // Moves a pending omit-site value into the list before counting.
  std::size_t OmittedSiteCount();
  // 0-based; the caller keeps the index below OmittedSiteCount.
  const std::string& OmittedSite(std::size_t index) const { return headers_.omittedSites.at(index); }

  // The display-name part's text without its trailing LF bytes.
  std::string DisplayName() const;
  // uniqueSiteID, else serialNumber, else the serial number of the first
  // accepted chain's leaf (SerialNumberFailed without one); bit 31 set when
  // the signer's registrar is the action-site registrar.
  std::uint32_t DeploymentID() const;

  // Empties the verification before the record is read again.
  void ClearVerification() { verification_.Clear(); }

  MastheadHeaderFields& Headers() noexcept { return headers_; }
  const MastheadHeaderFields& Headers() const noexcept { return headers_; }
  const MastheadPartRanges& PartRanges() const noexcept { return partRanges_; }
  const PKCS7Verification& Verification() const noexcept { return verification_; }
  PKCS7Verification& Verification() noexcept { return verification_; }

private:
  static void ParseText(Masthead& record, ConstData text, MastheadSignerKinds signerKinds);

  std::vector<MastheadOperator> operators_;
  MastheadHeaderFields headers_;
  MastheadPartRanges partRanges_;
  PKCS7Verification verification_;
  std::string displayName_;
};

// The whole of a masthead file. NotAMasthead when it is larger than
// Masthead::MaximumFileSize; the file layer's errors pass through.
std::string ReadMastheadFileText(const FileLocation& location);
