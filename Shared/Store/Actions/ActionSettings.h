// The settings of an action: how it behaves on the client apart from its
// script, as typed values with their defaults, and, for content, the settings
// element and its sibling lock element (the settings element's name followed
// by "Locks") kept as read and written back unchanged, so that content passes
// through the server without losing any setting. Times are microsecond offsets
// from the action's reference time; intervals are interval codes.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Dates/TimeOfDay.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/XML/XMLElement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class XMLWriter;

// One user group of the active-user type "UsersOfGroups": 0 a Windows 9x
// group, 1 a Windows NT group, 2 a local group (named), 3 a domain group
// (named, with its SID).
struct UserRequirementEntry {
  std::uint32_t Type = 0;
  AutoUString<UTF8> Name;
  AutoUString<UTF8> SID;

  bool operator==(const UserRequirementEntry& other) const noexcept {
    return Type == other.Type && Name.View() == other.Name.View() && SID.View() == other.SID.View();
  }
};

// Which settings an operator may not change, in their fixed order.
struct ActionSettingsLocks {
  static constexpr std::size_t Count = 34;
  std::array<bool, Count> Flags{};
};

// The stored names of the lock flags, by lock index.
extern const std::array<const char*, ActionSettingsLocks::Count> ActionSettingsLockNames;

class ActionSettings {
public:
  ActionSettings() = default;

  // Takes every child of the parent named `elementName`, and every child named
  // `elementName` followed by "Locks", in document order.
  void ReadXML(const XMLElement& parent, UTF8Ref elementName);
  // The settings elements under `elementName`, then the lock elements under
  // that name followed by "Locks".
  void WriteXML(XMLWriter& writer, UTF8Ref elementName) const;

  const std::vector<XMLElement>& SettingsElements() const noexcept { return settings_; }
  const std::vector<XMLElement>& LockElements() const noexcept { return locks_; }

  // Gives the settings all-false locks when they have none.
  void EnsureLocks();
  // 1 or 2 as stored; anything else 0.
  std::uint32_t PostActionBehaviorCode() const noexcept;
  // The index of WhoseRelation in the list of relations ("matches" 0 to "!="
  // 11), byte for byte; 0 for any other text.
  std::uint32_t WhoseRelationCode() const noexcept;

  bool ShowMessage = false;
  AutoUString<UTF8> MessageTitle;
  AutoUString<UTF8> MessageText;
  bool PreActionAskToSaveWork = false;
  bool ShowActionButton = false;
  bool CancelButton = false;
  // 0 "ForceToRun", 1 "RunAutomatically".
  std::uint32_t PreActionDeadlineBehavior = 1;
  bool PreActionDeadlineFixed = false;
  std::uint32_t PreActionDeadlineInterval = 14;
  std::int64_t PreActionDeadlineOffset = 86400000000;
  bool HasPreActionConfirmation = false;
  AutoUString<UTF8> PreActionConfirmation;
  std::optional<std::uint32_t> MessagePostponementDelay;
  std::optional<std::uint32_t> MessageTimeoutDelay;
  // 0 none, 1 a user must be logged on, 2 no user may be logged on.
  std::uint32_t ActiveUserRelevance = 0;
  // 0 all users, 1 local users, 2 the users of UIGroups.
  std::uint32_t ActiveUserType = 0;
  std::vector<UserRequirementEntry> UIGroups = DefaultUIGroups();
  bool HasTimeRange = false;
  TimeOfDay TimeRangeStart{1, 0, 0};
  TimeOfDay TimeRangeEnd{2, 59, 0};
  bool HasStartTime = false;
  std::int64_t StartOffset = 0;
  std::optional<DateTime> StartDateTime;
  bool HasEndTime = true;
  std::int64_t EndOffset = 172800000000;
  std::optional<DateTime> EndDateTime;
  bool HasDayOfWeekConstraint = false;
  // 0 Sunday to 6 Saturday.
  std::set<std::int32_t> DaysOfWeek{0, 6};
  // 1: the times of day are UTC; otherwise the client's local time.
  std::uint32_t UTCTimeZone = 0;
  bool HasWhose = false;
  AutoUString<UTF8> WhoseHeadingName;
  AutoUString<UTF8> WhoseRelation{UTF8Ref("matches")};
  AutoUString<UTF8> WhoseValue;
  AutoUString<UTF8> WhoseQuestion;
  std::optional<std::uint32_t> WhoseQuestionID;
  bool PreActionCacheDownload = false;
  bool Reapply = false;
  // 1: wait ReapplyInterval between reapplications; 0: whenever relevant.
  std::uint32_t ReapplyMode = 0;
  bool HasReapplyLimit = true;
  std::uint32_t ReapplyLimit = 3;
  std::uint32_t ReapplyInterval = 6;
  bool Retry = false;
  std::uint32_t RetryCount = 3;
  // 0: wait RetryDelay; 1: wait for a reboot.
  std::uint32_t RetryWaitBehavior = 0;
  std::uint32_t RetryDelay = 8;
  bool HasTemporalDistribution = false;
  std::int64_t TemporalDistributionPeriod = 300000000;
  bool HasRunningMessage = false;
  AutoUString<UTF8> RunningMessageText;
  bool ContinueOnErrors = true;
  // 0 nothing, 1 restart, 2 shutdown.
  std::uint32_t PostActionBehavior = 0;
  bool RestartShutdownAllowCancel = false;
  std::uint32_t PostActionDeadlineBehavior = 1;
  std::uint32_t PostActionDeadlineInterval = 14;
  std::optional<AutoUString<UTF8>> RestartShutdownMessageTitle;
  std::optional<AutoUString<UTF8>> RestartShutdownMessageText;
  std::optional<std::uint32_t> RestartShutdownPostponeDelay;
  std::optional<std::uint32_t> RestartShutdownTimeout;
  bool IsOffer = false;
  bool AnnounceOffer = false;
  AutoUString<UTF8> OfferCategory;
  AutoUString<UTF8> OfferDescriptionHTML;
  std::optional<ActionSettingsLocks> Locks;

  // A Windows 9x group, a Windows NT group and the local group "Administrators".
  static std::vector<UserRequirementEntry> DefaultUIGroups();

private:
  std::vector<XMLElement> settings_;
  std::vector<XMLElement> locks_;
};
