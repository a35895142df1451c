#include "Shared/Portable/Masthead/Masthead.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"
#include "Shared/Portable/Masthead/MastheadMaker.h"
#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

const ExceptionCopierRegistration<NotAMasthead> notAMastheadCopier;

bool IsLineBreak(std::uint8_t c) noexcept { return c == '\r' || c == '\n'; }

int HexValue(std::uint8_t c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of ":name=" in the line up to the next ':', with %XX decoded;
// empty when the name is absent, no ':' follows, or a '%' is malformed.
std::string OperatorAttribute(std::string_view line, std::string_view name) {
  const std::size_t at = line.find(name);
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + name.size();
  const std::size_t end = line.find(':', start);
  if (end == std::string_view::npos) return {};
  std::string value;
  for (std::size_t i = start; i < end; ++i) {
    const auto c = static_cast<std::uint8_t>(line[i]);
    if (c != '%') {
      value.push_back(static_cast<char>(c));
      continue;
    }
    if (i + 2 >= end) return {};
    const int high = HexValue(static_cast<std::uint8_t>(line[i + 1]));
    const int low = HexValue(static_cast<std::uint8_t>(line[i + 2]));
    if (high < 0 || low < 0) return {};
    value.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return value;
}

// Decimal with spaces skipped; 0 for any other byte or a value beyond 32 bits.
std::uint32_t SequenceNumber(std::string_view text) noexcept {
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return 0;
  }
  return static_cast<std::uint32_t>(value);
}

bool IsHashBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimHashBlanks(std::string_view text) noexcept {
  while (!text.empty() && IsHashBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsHashBlank(text.back())) text.remove_suffix(1);
  return text;
}

const std::vector<std::string>& DeriveHashList(std::string& raw, std::vector<std::string>& list) {
  if (!raw.empty()) {
    list.clear();
    std::string_view rest = TrimHashBlanks(raw);
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(';');
      std::string_view piece = rest.substr(0, semicolon);
      while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
      list.emplace_back(piece);
      if (semicolon == std::string_view::npos) break;
      rest = TrimHashBlanks(rest.substr(semicolon + 1));
    }
    raw.clear();
  }
  if (list.empty()) list = {"sha256", "sha1"};
  return list;
}

bool ListExcludesSHA1(const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), "sha1") == list.end();
}

const MastheadOperator& NoOperator() noexcept {
  static const MastheadOperator none;
  return none;
}

}  // namespace

ConstData MastheadPartRanges::Slice(ConstData text, std::uint64_t range) noexcept {
  const std::uint32_t start = Start(range);
  const std::uint32_t end = End(range);
  if (end <= start || end > text.Length()) return ConstData();
  return ConstData(text.begin + start, text.begin + end);
}

bool MastheadOperator::operator==(const MastheadOperator& other) const noexcept {
  return sequence == other.sequence && commonName == other.commonName && type == other.type &&
         EqualsIgnoringCase(UTF8Ref(databaseName), UTF8Ref(other.databaseName)) && enabled == other.enabled;
}

Masthead::Masthead(const Masthead& other)
    : headers_(other.headers_),
      partRanges_(other.partRanges_),
      verification_(other.verification_),
      displayName_(other.displayName_) {
  for (const MastheadOperator& entry : other.operators_) AddOperator(entry);
}

Masthead& Masthead::operator=(const Masthead& other) {
  if (this == &other) return *this;
  headers_ = other.headers_;
  partRanges_ = other.partRanges_;
  verification_ = other.verification_;
  displayName_ = other.displayName_;
  operators_.clear();
  for (const MastheadOperator& entry : other.operators_) AddOperator(entry);
  return *this;
}

void Masthead::Parse(Masthead& record, ConstData text, MastheadSignerKinds signerKinds) {
  ParseText(record, text, signerKinds);
}

void Masthead::ReadFile(Masthead& record, const FileLocation& location, MastheadSignerKinds signerKinds) {
  const std::string text = ReadMastheadFileText(location);
  ParseText(record, ConstData(text), signerKinds);
}

void Masthead::ParseText(Masthead& record, ConstData text, MastheadSignerKinds signerKinds) {
  MastheadSignaturePolicy policy;
  policy.Configure(record.headers_, signerKinds);
  MastheadHeaderSetMaker headers;
  MastheadPartLocator parts;
  parts.Reset(record.partRanges_);
  headers.Bind(record.headers_, MastheadFormatVersion);
  ParseMastheadMessage(text, headers, parts, record.verification_, policy);

  record.operators_.clear();
  const ConstData operatorList = MastheadPartRanges::Slice(text, record.partRanges_.operatorList);
  if (operatorList.Length() != 0) ParseOperatorList(record, operatorList);
  record.displayName_ = std::string(MastheadPartRanges::Slice(text, record.partRanges_.displayName).View());
}

std::string ReadMastheadFileText(const FileLocation& location) {
  WindowsPlatform::FileReadingPath path(location);
  FileReader reader(path);
  if (reader.Size() > Masthead::MaximumFileSize) throw NotAMasthead();
  std::string text(static_cast<std::size_t>(reader.Size()), '\0');
  auto* begin = reinterpret_cast<std::uint8_t*>(text.data());
  reader.Read(MutableData(begin, begin + text.size()));
  return text;
}

bool Masthead::ParseOperatorList(Masthead& record, ConstData text) {
  record.operators_.clear();
  const std::string_view all = text.View();
  if (all.size() <= 11 || !EqualsIgnoringCase(UTF8Ref(all.substr(0, 9)), UTF8Ref("version=2")) ||
      !IsLineBreak(static_cast<std::uint8_t>(all[9])))
    return false;
  std::size_t position = 9;
  for (;;) {
    const std::size_t colon = all.find(':', position);
    if (colon == std::string_view::npos) break;
    const std::size_t lineEnd = all.find_first_of("\r\n", colon);
    if (lineEnd == std::string_view::npos) break;  // a last line needs its break
    const std::string_view line = all.substr(colon, lineEnd - colon);
    position = lineEnd;

    MastheadOperator entry;
    entry.sequence = static_cast<std::int32_t>(SequenceNumber(OperatorAttribute(line, ":seq=")));
    entry.commonName = OperatorAttribute(line, ":cn=");
    entry.type = OperatorAttribute(line, ":type=");
    entry.databaseName = OperatorAttribute(line, ":dbname=");
    const std::string actions = OperatorAttribute(line, ":actions=");
    entry.enabled = actions == "Enable";
    entry.databaseIdentity = EqualsIgnoringCase(UTF8Ref(OperatorAttribute(line, ":dbis=")), UTF8Ref("true"));
    if (entry.sequence > 0 && !entry.commonName.empty() && !entry.type.empty() && !entry.databaseName.empty() &&
        !actions.empty())
      record.AddOperator(std::move(entry));
  }
  return true;
}

void Masthead::AddOperator(MastheadOperator entry) {
  entry.unique = true;
  if (!entry.databaseIdentity) {
    for (MastheadOperator& existing : operators_) {
      if (existing.databaseIdentity) continue;
      if (EqualsIgnoringCase(UTF8Ref(existing.commonName), UTF8Ref(entry.commonName)) &&
          EqualsIgnoringCase(UTF8Ref(existing.type), UTF8Ref(entry.type))) {
        existing.unique = false;
        entry.unique = false;
      }
    }
  }
  operators_.push_back(std::move(entry));
}

bool Masthead::HasOperator(UTF8Ref databaseName) const noexcept {
  return &FindOperator(databaseName) != &NoOperator();
}

const MastheadOperator& Masthead::FindOperator(UTF8Ref databaseName) const noexcept {
  for (const MastheadOperator& entry : operators_)
    if (EqualsIgnoringCase(UTF8Ref(entry.databaseName), databaseName)) return entry;
  return NoOperator();
}

const MastheadOperator& Masthead::FindOperatorBySequence(std::int32_t sequence) const noexcept {
  for (const MastheadOperator& entry : operators_)
    if (entry.sequence == sequence) return entry;
  return NoOperator();
}

const MastheadOperator& Masthead::OperatorAt(std::size_t index) const {
  if (index >= operators_.size()) throw BadOperatorIndex();
  return operators_[index];
}

const std::vector<std::string>& Masthead::DownloadHashAlgorithms() {
  return DeriveHashList(headers_.downloadHashText, headers_.downloadHashList);
}

const std::vector<std::string>& Masthead::SignatureHashAlgorithms() {
  return DeriveHashList(headers_.signatureHashText, headers_.signatureHashList);
}

bool Masthead::DownloadListExcludesSHA1() { return ListExcludesSHA1(DownloadHashAlgorithms()); }
bool Masthead::SignatureListExcludesSHA1() { return ListExcludesSHA1(SignatureHashAlgorithms()); }

std::size_t Masthead::OmittedSiteCount() {
  headers_.FlushOmittedSite();
  return headers_.omittedSites.size();
}

std::string Masthead::DisplayName() const {
  std::string name = displayName_;
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::uint32_t Masthead::DeploymentID() const {
  std::uint32_t id = headers_.uniqueSiteID;
  if (id == 0) id = headers_.serialNumber;
  if (id == 0) {
    const auto& chains = verification_.AcceptedChains();
    X509* leaf = chains.empty() || !chains.front() ? nullptr : ChainCertificate(chains.front()->Get(), 0);
    id = static_cast<std::uint32_t>(CertificateSerialNumber(leaf));
  }
  if (SignerRegistrarKind(verification_) == 2) id |= 0x80000000u;
  return id;
}
