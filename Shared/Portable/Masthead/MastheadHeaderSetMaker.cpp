#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"

#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr std::uint8_t LowerAscii(std::uint8_t c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c;
}

struct PeriodWord {
  std::string_view word;
  std::int64_t seconds;
};

// Sorted by word, byte order.
constexpr PeriodWord kPeriodWords[] = {
    {"day", 86400},        {"eight hours", 28800},  {"fifteen minutes", 900}, {"half day", 43200},
    {"half hour", 1800},   {"hour", 3600},          {"month", 2592000},       {"two days", 172800},
    {"two months", 5184000}, {"two weeks", 1209600}, {"week", 604800},
};

enum class Field {
  Date, From, Organization, Subject, OrganizationCommonName, ActionLockController, ActionLockInitial,
  OmitSite, ArchiveAllowUTF8, FallbackServer, MinimumClientLevel, MinimumRelayLevel, MirrorDownloadURL,
  MirrorGatherURL, QdxCharset, ReportCharset, RequireFIPS, RequireTLS12, TLSCiphers, Relevance, Assertion, BBS,
  Codicil, DownloadHashAlgorithms, GatherURL, Location, MastheadVersion, SiteName, RegistrationURL, ReportURL,
  SerialNumber, SignatureHashAlgorithms, UniqueSiteID, UpdateFrequency, AbsoluteDirectory, WebPage,
};

struct HeaderName {
  std::string_view name;
  Field field;
};

// Sorted by name, byte order: the lookup is a binary search.
constexpr HeaderName kHeaders[] = {
    {"date", Field::Date},
    {"from", Field::From},
    {"organization", Field::Organization},
    {"subject", Field::Subject},
    {"x-organization-common-name", Field::OrganizationCommonName},
    {"x-orv-action-lock-controller", Field::ActionLockController},
    {"x-orv-action-lock-initial", Field::ActionLockInitial},
    {"x-orv-action-lock-omit-site", Field::OmitSite},
    {"x-orv-archive-allow-utf-8", Field::ArchiveAllowUTF8},
    {"x-orv-fallback-server", Field::FallbackServer},
    {"x-orv-minimum-supported-client-level", Field::MinimumClientLevel},
    {"x-orv-minimum-supported-relay-level", Field::MinimumRelayLevel},
    {"x-orv-mirror-download-url", Field::MirrorDownloadURL},
    {"x-orv-mirror-gather-url", Field::MirrorGatherURL},
    {"x-orv-qdx-charset", Field::QdxCharset},
    {"x-orv-report-charset", Field::ReportCharset},
    {"x-orv-require-fips-cryptography", Field::RequireFIPS},
    {"x-orv-require-tls12", Field::RequireTLS12},
    {"x-orv-tls-ciphers", Field::TLSCiphers},
    {"x-relevant-when", Field::Relevance},
    {"x-remedo-site-assertion", Field::Assertion},
    {"x-remedo-site-bbs", Field::BBS},
    {"x-remedo-site-codicil", Field::Codicil},
    {"x-remedo-site-download-hash-algorithms", Field::DownloadHashAlgorithms},
    {"x-remedo-site-gather-url", Field::GatherURL},
    {"x-remedo-site-location", Field::Location},
    {"x-remedo-site-masthead-version", Field::MastheadVersion},
    {"x-remedo-site-name", Field::SiteName},
    {"x-remedo-site-registration-url", Field::RegistrationURL},
    {"x-remedo-site-report-url", Field::ReportURL},
    {"x-remedo-site-serial-number", Field::SerialNumber},
    {"x-remedo-site-signature-hash-algorithms", Field::SignatureHashAlgorithms},
    {"x-remedo-site-unique-site-id", Field::UniqueSiteID},
    {"x-remedo-site-update-frequency", Field::UpdateFrequency},
    {"x-site-location-absolute-directory", Field::AbsoluteDirectory},
    {"x-web-page", Field::WebPage},
};

static_assert(std::is_sorted(std::begin(kHeaders), std::end(kHeaders),
                             [](const HeaderName& a, const HeaderName& b) { return a.name < b.name; }));
static_assert(std::is_sorted(std::begin(kPeriodWords), std::end(kPeriodWords),
                             [](const PeriodWord& a, const PeriodWord& b) { return a.word < b.word; }));

const HeaderName* FindHeader(std::string_view name) noexcept {
  const auto* found = std::lower_bound(std::begin(kHeaders), std::end(kHeaders), name,
                                       [](const HeaderName& entry, std::string_view key) { return entry.name < key; });
  return found != std::end(kHeaders) && found->name == name ? found : nullptr;
}

}  // namespace

void MastheadPeriodMaker::Start() { length_ = 0; }

void MastheadPeriodMaker::Receive(ConstData range) {
  for (const std::uint8_t* p = range.begin; p < range.end && length_ < sizeof buffer_; ++p)
    buffer_[length_++] = LowerAscii(*p);
}

void MastheadPeriodMaker::End() {
  if (target_ != nullptr) *target_ = WordValue(ConstData(buffer_, buffer_ + length_));
}

std::int64_t MastheadPeriodMaker::WordValue(ConstData word) noexcept {
  std::string lowered(word.View());
  for (char& c : lowered) c = static_cast<char>(LowerAscii(static_cast<std::uint8_t>(c)));
  const auto* found =
      std::lower_bound(std::begin(kPeriodWords), std::end(kPeriodWords), std::string_view(lowered),
                       [](const PeriodWord& entry, std::string_view key) { return entry.word < key; });
  const std::int64_t seconds =
      found != std::end(kPeriodWords) && found->word == lowered ? found->seconds : 86400;
  return seconds * 1000000;
}

constexpr std::uint64_t kNoVersion = ~std::uint64_t{0};

void VersionComparisonMaker::Start() {
  value_ = kNoVersion;
  number_.Start();
}

void VersionComparisonMaker::Receive(ConstData range) { number_.Receive(range); }

void VersionComparisonMaker::End() {
  number_.End();
  if (value_ > 0xFFFFFFFFu || target_ == nullptr) return;
  if (value_ == expected_)
    *target_ = MastheadVersionComparison::Equal;
  else if (*target_ == MastheadVersionComparison::None)
    *target_ = value_ < expected_ ? MastheadVersionComparison::Lower : MastheadVersionComparison::Higher;
}

void MastheadHeaderSetMaker::Bind(MastheadHeaderFields& fields, std::uint32_t formatVersion) {
  fields_ = &fields;
  fields.formatVersion = formatVersion;
}

void MastheadHeaderSetMaker::StartHeaders() { fields_->Reset(); }

DataReceiver& MastheadHeaderSetMaker::Header(std::uint64_t /*offset*/, ConstData lowerName) {
  const HeaderName* header = FindHeader(lowerName.View());
  if (header == nullptr) return GetIgnoreDataReceiver();
  MastheadHeaderFields& f = *fields_;
  const auto text = [this](auto& field) -> DataReceiver& {
    text_.Bind(field);
    return text_;
  };
  const auto integer = [this](std::uint32_t& field) -> DataReceiver& {
    integer_.SetTarget(&field);
    return integer_;
  };
  const auto bytes = [this](std::string& field) -> DataReceiver& {
    bytes_.SetTarget(&field);
    return bytes_;
  };
  const auto utf8 = [this](std::string& field) -> DataReceiver& {
    utf8Text_.SetTarget(&field);
    return utf8Text_;
  };
  switch (header->field) {
    case Field::Date: return text(f.date);
    case Field::From: return text(f.from);
    case Field::Organization: return text(f.organization);
    case Field::Subject: return text(f.subject);
    case Field::OrganizationCommonName: return text(f.organizationCommonName);
    case Field::ActionLockController: return text(f.actionLockController);
    case Field::ActionLockInitial: return text(f.actionLockInitial);
    case Field::OmitSite:
      f.FlushOmittedSite();
      return text(f.omittedSitePending);
    case Field::ArchiveAllowUTF8: return integer(f.archiveAllowUTF8);
    case Field::FallbackServer: return text(f.fallbackServer);
    case Field::MinimumClientLevel: return text(f.minimumClientLevel);
    case Field::MinimumRelayLevel: return text(f.minimumRelayLevel);
    case Field::MirrorDownloadURL: return text(f.mirrorDownloadURL);
    case Field::MirrorGatherURL: return text(f.mirrorGatherURL);
    case Field::QdxCharset: return text(f.qdxCharset);
    case Field::ReportCharset: return text(f.reportCharset);
    case Field::RequireFIPS: return integer(f.requireFIPS);
    case Field::RequireTLS12: return integer(f.requireTLS12);
    case Field::TLSCiphers: return utf8(f.tlsCiphers);
    case Field::Relevance: return utf8(f.relevance);
    case Field::Assertion: return text(f.assertion);
    case Field::BBS: return text(f.bbs);
    case Field::Codicil: return text(f.codicil);
    case Field::DownloadHashAlgorithms: return bytes(f.downloadHashText);
    case Field::GatherURL: return text(f.gatherURL);
    case Field::Location: return text(f.location);
    case Field::MastheadVersion:
      version_.Set(f.formatVersion, &f.versionComparison);
      return version_;
    case Field::SiteName: return text(f.siteName);
    case Field::RegistrationURL: return text(f.registrationURL);
    case Field::ReportURL: return text(f.reportURL);
    case Field::SerialNumber: return integer(f.serialNumber);
    case Field::SignatureHashAlgorithms: return bytes(f.signatureHashText);
    case Field::UniqueSiteID: return integer(f.uniqueSiteID);
    case Field::UpdateFrequency:
      period_.SetTarget(&f.updateFrequency);
      return period_;
    case Field::AbsoluteDirectory: return text(f.absoluteDirectory);
    case Field::WebPage: return text(f.webPage);
  }
  return GetIgnoreDataReceiver();
}
