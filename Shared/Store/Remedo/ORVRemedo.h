// A content item in memory: a remedo, task, baseline, analysis or computer
// group with its issuer, targeting, delay and everything its kind carries.
// Copies are deep. The kind decides which parts mean anything; asking an item
// of another kind for its analysis properties is a requirement failure.
#pragma once

#include "Shared/Database/Interface/TargetingFields.h"
#include "Shared/Portable/Binary/OptionalText.h"
#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Portable/Zlib/CompressedUTF8String.h"
#include "Shared/Sites/ContentItems/RemedoFieldValue.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Sites/SiteIdentity.h"
#include "Shared/Sites/Verification/TextfieldsHashPair.h"
#include "Shared/Store/Actions/ActionSettings.h"
#include "Shared/Store/Baselines/BaselineComponent.h"
#include "Shared/Store/ContentType.h"
#include "Shared/Store/Remedo/DelayFields.h"
#include "Shared/Store/Remedo/RemedoAction.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class ContentTextTable;

// FindAction found no action of the requested ID.
class NoSuchRemedoAction : public DebuggableException {};
// Signed content whose textfields hash is missing or wrong.
class InvalidTextfieldsHash : public NoAuthorizedSignature {
public:
  using NoAuthorizedSignature::NoAuthorizedSignature;
};
// A content item's signature was rejected.
class RemedoSignatureVerificationFailure : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// A content item's key: the stored object's SiteID and ID.
struct ORVRemedoID {
  static constexpr std::uint32_t None = 0xFFFFFFFFu;

  std::uint32_t SiteID = None;
  std::uint32_t ID = None;

  friend auto operator<=>(const ORVRemedoID&, const ORVRemedoID&) = default;
};

struct ORVRemedoIDHash {
  std::size_t operator()(const ORVRemedoID& id) const noexcept {
    return std::hash<std::uint64_t>()((std::uint64_t{id.SiteID} << 32) | id.ID);
  }
};

// One property of one analysis, across sites.
struct AnalysisPropertyID {
  std::uint32_t SiteID = 0;
  std::uint32_t ContentID = 0;
  std::uint32_t PropertyID = 0;

  friend auto operator<=>(const AnalysisPropertyID&, const AnalysisPropertyID&) = default;
};

// Hashes and equality of header names without regard to ASCII case.
struct MIMEFieldNameHash {
  std::size_t operator()(const std::string& name) const noexcept;
};
struct MIMEFieldNameEqual {
  bool operator()(const std::string& a, const std::string& b) const noexcept;
};
using MIMEFieldMap = std::unordered_map<std::string, std::string, MIMEFieldNameHash, MIMEFieldNameEqual>;

class ORVRemedo : public IssuingFields, public TargetingFields, public DelayFields {
public:
  // Identity all ones, kind Remedo, nothing else set; an action-site item
  // that has a message.
  ORVRemedo() = default;

  const ORVRemedoID& GetID() const noexcept { return id_; }
  void SetID(const ORVRemedoID& id) noexcept { id_ = id; }
  // For an item of this deployment's own sites, its custom site or its
  // issuer's operator site when it was issued into one; otherwise the site
  // name map identifier of its site.
  SiteIdentity GetSiteIdentity() const;
  ::ContentType GetContentType() const noexcept { return kind_; }
  void SetContentType(::ContentType kind) noexcept { kind_ = kind; }
  bool IsAnalysis() const noexcept { return kind_ == ::ContentType::Analysis; }

  UTF8Ref GetTitle() const noexcept { return title_.Ref(); }
  void SetTitle(UTF8Ref title) { title_.Assign(title); }
  const CompressedUTF8String& GetDescription() const noexcept { return description_; }
  void SetDescription(const CompressedUTF8String& description) noexcept { description_ = description; }
  UTF8Ref GetBody() const noexcept { return body_.Ref(); }
  void SetBody(UTF8Ref body) { body_.Assign(body); }
  UTF8Ref GetDigestFileName() const noexcept { return digestFileName_.Ref(); }
  void SetDigestFileName(UTF8Ref name) { digestFileName_.Assign(name); }

  OptionalText& Category() noexcept { return category_; }
  const OptionalText& Category() const noexcept { return category_; }
  OptionalText& Source() noexcept { return source_; }
  const OptionalText& Source() const noexcept { return source_; }
  OptionalText& SourceID() noexcept { return sourceID_; }
  const OptionalText& SourceID() const noexcept { return sourceID_; }
  OptionalText& SourceSeverity() noexcept { return sourceSeverity_; }
  const OptionalText& SourceSeverity() const noexcept { return sourceSeverity_; }
  OptionalText& CVENames() noexcept { return cveNames_; }
  const OptionalText& CVENames() const noexcept { return cveNames_; }
  OptionalText& SANSID() noexcept { return sansID_; }
  const OptionalText& SANSID() const noexcept { return sansID_; }

  std::optional<Date>& SourceReleaseDate() noexcept { return sourceReleaseDate_; }
  const std::optional<Date>& SourceReleaseDate() const noexcept { return sourceReleaseDate_; }
  std::optional<std::uint32_t>& AnalysisMaxPropertyID() noexcept { return analysisMaxPropertyID_; }
  const std::optional<std::uint32_t>& AnalysisMaxPropertyID() const noexcept { return analysisMaxPropertyID_; }
  // Bytes.
  std::optional<std::uint64_t>& DownloadSize() noexcept { return downloadSize_; }
  const std::optional<std::uint64_t>& DownloadSize() const noexcept { return downloadSize_; }
  std::optional<::WizardData>& WizardData() noexcept { return wizardData_; }
  const std::optional<::WizardData>& WizardData() const noexcept { return wizardData_; }

  // The "MIME_" fields without their prefix.
  MIMEFieldMap& MIMEFields() noexcept { return mimeFields_; }
  const MIMEFieldMap& MIMEFields() const noexcept { return mimeFields_; }
  // The value of the MIME field of that name; else, for "x-remedo-cve" and
  // "x-remedo-sans" (any case), CVENames and SANSID when present.
  std::optional<std::string> GetMIMEHeaderValue(UTF8Ref name) const;

  // The "RemedoField" entries, typed, each name's values in the order read.
  RemedoFieldMap& CustomFields() noexcept { return customFields_; }
  const RemedoFieldMap& CustomFields() const noexcept { return customFields_; }
  std::vector<RemedoAction>& Actions() noexcept { return actions_; }
  const std::vector<RemedoAction>& Actions() const noexcept { return actions_; }
  UTF8Ref GetDefaultActionID() const noexcept { return defaultActionID_.Ref(); }
  void SetDefaultActionID(UTF8Ref id) { defaultActionID_.Assign(id); }
  // The first action whose ID equals `id` without regard to ASCII case;
  // NoSuchRemedoAction when there is none.
  const RemedoAction& FindAction(UTF8Ref id) const;
  RemedoAction& FindAction(UTF8Ref id);
  bool HasAction(UTF8Ref id) const noexcept;
  // The item names a default action and has it (found without case, though
  // the XML writer marks only an exact match as the default).
  bool HasListedValue() const noexcept { return !defaultActionID_.Empty() && HasAction(defaultActionID_.Ref()); }
  const RemedoAction& GetDefaultAction() const { return FindAction(GetDefaultActionID()); }

  BaselineComponentCollection& Components() noexcept { return components_; }
  const BaselineComponentCollection& Components() const noexcept { return components_; }
  std::optional<ActionSettings>& BaselineSettings() noexcept { return baselineSettings_; }
  const std::optional<ActionSettings>& BaselineSettings() const noexcept { return baselineSettings_; }

  // Only for analyses: an item of another kind logs a critical line naming
  // it and raises RequirementFailure.
  const std::vector<AnalysisProperty>& GetAnalysisProperties() const;
  std::vector<AnalysisProperty>& GetAnalysisProperties();
  const std::set<AnalysisPropertyID>& GetPropertyIDSet() const;
  std::set<AnalysisPropertyID>& GetPropertyIDSet();
  // Empties the actions, the analysis properties and the property ID set.
  void ClearActionsAndProperties() noexcept;

  // The larger of the item's own delay (one second when it has none) and
  // every component's delay; absent when that is exactly one second.
  std::optional<std::int64_t> GetEffectiveDelay() const;

  // An automatic group's definition becomes one that names groups and
  // properties instead of numbering them; other targeting is left alone.
  void MakeGroupDefinitionByReference();

  // A four-character code; 0 for none.
  std::uint32_t GetDomain() const noexcept { return domain_; }
  void SetDomain(std::uint32_t domain) noexcept { domain_ = domain; }
  bool EvaluatesOnClient() const noexcept { return evaluateOnClient_; }
  void SetEvaluatesOnClient(bool on) noexcept { evaluateOnClient_ = on; }
  // The stored object belonged to the site "ActionSite".
  bool IsActionSiteItem() const noexcept { return actionSiteItem_; }
  void SetActionSiteItem(bool on) noexcept { actionSiteItem_ = on; }
  // The stored object was a stopped version.
  bool HasStopMark() const noexcept { return stopMark_; }
  void SetStopMark(bool on) noexcept { stopMark_ = on; }
  bool HasMessage() const noexcept { return hasMessage_; }
  void SetHasMessage(bool on) noexcept { hasMessage_ = on; }
  std::optional<DateTime>& ModificationTime() noexcept { return modificationTime_; }
  const std::optional<DateTime>& ModificationTime() const noexcept { return modificationTime_; }
  std::optional<std::string>& Creator() noexcept { return creator_; }
  const std::optional<std::string>& Creator() const noexcept { return creator_; }
  // The digests of the stored object's fields, for items of this deployment's
  // own sites; their signature check needs them.
  std::optional<TextfieldsHashPair>& TextfieldsHashes() noexcept { return textfieldsHashes_; }
  const std::optional<TextfieldsHashPair>& TextfieldsHashes() const noexcept { return textfieldsHashes_; }

private:
  [[noreturn]] void FailNotAnalysis(const char* what) const;

  ORVRemedoID id_;
  ::ContentType kind_ = ::ContentType::Remedo;
  AutoUString<UTF8> title_;
  CompressedUTF8String description_;
  AutoUString<UTF8> body_;
  AutoUString<UTF8> digestFileName_;
  OptionalText category_;
  OptionalText source_;
  OptionalText sourceID_;
  OptionalText sourceSeverity_;
  OptionalText cveNames_;
  OptionalText sansID_;
  std::optional<Date> sourceReleaseDate_;
  std::optional<std::uint32_t> analysisMaxPropertyID_;
  std::optional<std::uint64_t> downloadSize_;
  std::optional<::WizardData> wizardData_;
  MIMEFieldMap mimeFields_;
  RemedoFieldMap customFields_;
  std::vector<RemedoAction> actions_;
  AutoUString<UTF8> defaultActionID_;
  BaselineComponentCollection components_;
  std::optional<ActionSettings> baselineSettings_;
  std::vector<AnalysisProperty> properties_;
  std::set<AnalysisPropertyID> propertyIDSet_;
  std::uint32_t domain_ = 0;
  bool evaluateOnClient_ = false;
  bool actionSiteItem_ = true;
  bool stopMark_ = false;
  bool hasMessage_ = true;
  std::optional<DateTime> modificationTime_;
  std::optional<std::string> creator_;
  std::optional<TextfieldsHashPair> textfieldsHashes_;
};

// The name to show for an item: `name` when given, else its title; for an
// item outside the action site the text table's "Remedo_{id}_Name" entry under
// the item's site overrides that.
AutoUString<UTF8> GetRemedoDisplayName(const ORVRemedo& item, const ContentTextTable& texts,
                                       const std::optional<AutoUString<UTF8>>& name = std::nullopt);

// A new action with the defaults of a new RemedoAction.
std::unique_ptr<RemedoAction> MakeNewRemedoAction();
// An action made of its parts.
RemedoAction MakeRemedoAction(UTF8Ref id, const ActionScript& script, UTF8Ref preLink, UTF8Ref link,
                              UTF8Ref postLink, std::optional<SuccessCriteria> criteria,
                              std::optional<ActionSettings> settings);
