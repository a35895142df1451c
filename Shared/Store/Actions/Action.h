// An action of the action site in memory, built from the stored object of its
// latest version at a given time: issuer, targeting, kind, stop data, script,
// settings, parameters and the rest of its fields. A stored flag field counts
// only when its value is exactly "Yes".
#pragma once

#include "Shared/Database/Interface/TargetingFields.h"
#include "Shared/Portable/Dates/Date.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zlib/CompressedUTF8String.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Store/Actions/ActionScript.h"
#include "Shared/Store/Actions/ActionSettings.h"
#include "Shared/Store/Actions/SuccessCriteria.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

struct ContentField;
class DatabaseObject;
class SiteIndex;

enum ActionKind : std::uint32_t {
  SingleActionKind = 0,
  // A multiple action group, or an object without an identity.
  OtherActionKind = 1,
  GroupMemberActionKind = 2,
  GroupStartActionKind = 3,
  GroupEndActionKind = 4,
  PreGroupActionKind = 5,
  PostGroupActionKind = 6,
  ComputerGroupActionKind = 7,
  ManagementRightsActionKind = 8,
  SubscriptionActionKind = 9,
};

enum ActionStatus : std::uint32_t {
  ActionOpen = 0,
  ActionStopped = 1,
  ActionExpired = 2,
};

struct DateRange {
  Date Start;
  Date End;
};

struct UTF8TextHash {
  std::size_t operator()(const AutoUString<UTF8>& text) const noexcept {
    return std::hash<std::string_view>()(text.View());
  }
};

using ActionParameterMap = std::map<AutoUString<UTF8>, AutoUString<UTF8>>;
// Unlike a content item's, an action's MIME field names are matched exactly.
using ActionMIMEFieldMap = std::unordered_map<AutoUString<UTF8>, AutoUString<UTF8>, UTF8TextHash>;
using ActionIDSet = std::set<std::uint32_t>;

class Action {
public:
  // The stop mark of a version that stops the action.
  static constexpr std::uint32_t StopMark = 1;
  static constexpr std::uint32_t NoID = 0xFFFFFFFF;

  // Identifier NoID, kind 0, nothing set but "include in relevance".
  Action();
  // `now` is microseconds since 1970, UTC, and decides the expired flag.
  // Failures of the issuer, targeting and settings readers, and of the number,
  // interval and success-criteria fields, pass out.
  Action(const DatabaseObject& object, std::int64_t now);

  // The "ExpirationTime" field when there was one; else none when the settings
  // have no end; else the reference time plus the end offset, plus 12 hours
  // when the window is in client local time, never beyond 9999-12-31 23:59:59.
  std::optional<DateTime> GetExpirationTime() const;
  // `now` in microseconds since 1970; true when the expired flag changed.
  bool UpdateExpired(std::int64_t now);
  // Expired wins over stopped.
  ActionStatus GetStatus() const noexcept;
  // The source content's identifier when the action has a source, else its own.
  std::uint32_t GetContentID() const noexcept;
  // Low 32 bits the source site's identifier, high 32 bits the source content
  // identifier; all bits set without a source or a site for its URL.
  std::uint64_t GetSourceContentReference(SiteIndex& sites) const;
  AutoUString<UTF8> GetRelevanceText() const { return relevance_.GetText(); }

  const IssuingFields& Issuer() const noexcept { return issuer_; }
  const TargetingFields& Targeting() const noexcept { return targeting_; }
  std::uint32_t ID() const noexcept { return id_; }
  UTF8Ref Name() const noexcept { return name_.Ref(); }
  ActionKind Kind() const noexcept { return kind_; }
  std::uint32_t StopMarkValue() const noexcept { return stopMark_; }
  bool IsStopped() const noexcept { return stopMark_ == StopMark; }
  // Microseconds since 1970.
  const std::optional<std::int64_t>& StoppedAt() const noexcept { return stoppedAt_; }
  const std::optional<AutoUString<UTF8>>& StoppedBy() const noexcept { return stoppedBy_; }
  const CompressedUTF8String& Relevance() const noexcept { return relevance_; }
  UTF8Ref WhoseRelevance() const noexcept { return whoseRelevance_.Ref(); }
  std::uint32_t SourceContentID() const noexcept { return sourceContentID_; }
  UTF8Ref SourceContentName() const noexcept { return sourceContentName_.Ref(); }
  UTF8Ref SourceSiteName() const noexcept { return sourceSiteName_.Ref(); }
  UTF8Ref SourceSiteURL() const noexcept { return sourceSiteURL_.Ref(); }
  const ActionSettings& Settings() const noexcept { return settings_; }
  const DateTime& ReferenceTime() const noexcept { return referenceTime_; }
  const ::SuccessCriteria& SuccessCriteria() const noexcept { return successCriteria_; }
  const ActionScript& Script() const noexcept { return script_; }
  const ActionParameterMap& Parameters() const noexcept { return parameters_; }
  bool HasSecureParameters() const noexcept { return hasSecureParameters_; }
  bool IsExpired() const noexcept { return expired_; }
  bool IsUrgent() const noexcept { return urgent_; }
  bool IsLockingExempt() const noexcept { return lockingExempt_; }
  bool HasSource() const noexcept { return hasSource_; }
  bool IncludeInRelevance() const noexcept { return includeInRelevance_; }
  bool IsLockAction() const noexcept { return lockAction_; }
  bool IsCustomActionScript() const noexcept { return customActionScript_; }
  bool IsMailboxAction() const noexcept { return mailboxAction_; }
  std::uint32_t DomainID() const noexcept { return domainID_; }
  // Microseconds.
  const std::optional<std::int64_t>& Delay() const noexcept { return delay_; }
  const ActionMIMEFieldMap& MIMEFields() const noexcept { return mimeFields_; }
  const ActionIDSet& MiddleActions() const noexcept { return middleActions_; }
  const ActionIDSet& Dependencies() const noexcept { return dependencies_; }
  const std::optional<::DateRange>& DateRange() const noexcept { return dateRange_; }
  // The "ExpirationTime" field alone; GetExpirationTime gives the effective one.
  const std::optional<DateTime>& StoredExpirationTime() const noexcept { return expirationTime_; }

private:
  void ReadField(const ContentField& field);
  void ReadParameter(UTF8Ref value);
  void ReadDateRange(UTF8Ref value);

  IssuingFields issuer_;
  TargetingFields targeting_;
  std::uint32_t id_ = NoID;
  AutoUString<UTF8> name_;
  ActionKind kind_ = SingleActionKind;
  std::uint32_t stopMark_ = 0;
  std::optional<std::int64_t> stoppedAt_;
  std::optional<AutoUString<UTF8>> stoppedBy_;
  CompressedUTF8String relevance_;
  AutoUString<UTF8> whoseRelevance_;
  std::uint32_t sourceContentID_ = 0;
  AutoUString<UTF8> sourceContentName_;
  AutoUString<UTF8> sourceSiteName_;
  AutoUString<UTF8> sourceSiteURL_;
  ActionSettings settings_;
  DateTime referenceTime_;
  ::SuccessCriteria successCriteria_;
  ActionScript script_;
  ActionParameterMap parameters_;
  bool hasSecureParameters_ = false;
  bool expired_ = false;
  bool urgent_ = false;
  bool lockingExempt_ = false;
  bool hasSource_ = false;
  bool includeInRelevance_ = true;
  bool lockAction_ = false;
  bool customActionScript_ = false;
  bool mailboxAction_ = false;
  std::uint32_t domainID_ = 0;
  std::optional<std::int64_t> delay_;
  ActionMIMEFieldMap mimeFields_{8};
  ActionIDSet middleActions_;
  ActionIDSet dependencies_;
  std::optional<::DateRange> dateRange_;
  std::optional<DateTime> expirationTime_;
};

// The expiration time of the action the object holds, built at the current time.
std::optional<DateTime> GetActionExpirationTime(const DatabaseObject& object);
