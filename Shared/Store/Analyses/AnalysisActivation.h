// One activation of an analysis: a stored content object in its issuer's site
// that makes clients evaluate and report the analysis's properties, and the
// MIME document that publishes it. The activation named "Heartbeat Analysis"
// without a source analysis publishes a document of its own, evaluated every
// delay, that reports the time of the client's registration server.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Store/Remedo/DelayFields.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class DatabaseObject;
class SiteIndex;

// The result identifier under which clients report one referenced property.
struct AnalysisPropertyResult {
  std::uint32_t ResultID = 0;
  std::uint32_t SiteID = 0;
  std::uint32_t AnalysisID = 0;
  std::uint32_t PropertyID = 0;
};

class AnalysisActivation : public IssuingFields, public DelayFields {
public:
  static constexpr char HeartbeatName[] = "Heartbeat Analysis";

  // Empty parts, no source, inactive, ID 0, the 1970 time.
  AnalysisActivation() = default;
  // From the stored object: inactive when its ParentID is 1. "SourceSiteID"
  // and "SourceRemedoID" that are not decimal 32-bit numbers raise NotANumeral
  // or NumeralTooLarge; a later field of one name replaces an earlier one.
  explicit AnalysisActivation(const DatabaseObject& object);

  // A new activation of the analysis in the site of that URL. An analysis
  // without properties of its own refers to the properties it names.
  static AnalysisActivation ForSourceAnalysis(const ORVRemedoID& analysisID, const ORVRemedo& analysis,
                                              UTF8Ref name, UTF8Ref siteURL);

  void SetSourceRemedoID(const ORVRemedoID& id) noexcept { sourceRemedoID_ = id.ID; }
  void SetSourceSiteURL(UTF8Ref url) { sourceSiteURL_.emplace(url); }

  // "Name", the issuing fields, "Delay" when set; with a source analysis
  // "SourceRemedoID" and its site: "SourceSiteURL", or, for an older
  // activation that names its site only by number, "SourceSiteID".
  void WriteFields(DatabaseObject& object) const;

  // The source analysis's site found by URL, else by the site's older number;
  // both halves ORVRemedoID::None when there is no source or no known site.
  ORVRemedoID GetSourceRemedoID(SiteIndex& sites) const;
  DateTime GetActivationTime() const { return activationTime_; }

  // The document that clients read, in the given character set. A property
  // reference of a site the index does not know is left out; one without a
  // result identifier is left out with a logged requirement failure.
  AutoUString<IANANamedTextEncoding> MakeDocument(std::uint32_t contentID, const SiteIndex& sites,
                                                  const std::vector<AnalysisPropertyResult>& results,
                                                  const IANANamedTextEncoding& encoding) const;
  // The heartbeat's document; without a delay it names no evaluation period.
  AutoUString<IANANamedTextEncoding> MakeHeartbeatDocument(std::uint32_t contentID,
                                                           const IANANamedTextEncoding& encoding) const;

  UTF8Ref Name() const noexcept { return name_.Ref(); }
  void SetName(UTF8Ref name) { name_.Assign(name); }
  const std::optional<AutoUString<UTF8>>& SourceSiteURL() const noexcept { return sourceSiteURL_; }
  const std::optional<std::uint32_t>& SourceSiteID() const noexcept { return sourceSiteID_; }
  const std::optional<std::uint32_t>& SourceRemedoID() const noexcept { return sourceRemedoID_; }
  bool IsActive() const noexcept { return active_; }
  std::uint32_t ActivationID() const noexcept { return activationID_; }
  UTF8Ref Username() const noexcept { return username_.Ref(); }
  const std::set<AnalysisPropertyID>& PropertyReferences() const noexcept { return propertyReferences_; }
  std::set<AnalysisPropertyID>& PropertyReferences() noexcept { return propertyReferences_; }

private:
  AutoUString<UTF8> name_;
  std::optional<AutoUString<UTF8>> sourceSiteURL_;
  std::optional<std::uint32_t> sourceSiteID_;
  std::optional<std::uint32_t> sourceRemedoID_;
  bool active_ = false;
  std::uint32_t activationID_ = 0;
  DateTime activationTime_;
  AutoUString<UTF8> username_;
  std::set<AnalysisPropertyID> propertyReferences_;
};
