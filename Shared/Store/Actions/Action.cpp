#include "Shared/Store/Actions/Action.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Regex/URegex.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Sites/SiteIndex.h"
#include "Shared/Store/Actions/ActionSettingsFields.h"
#include "Shared/Store/ContentField.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/SearchDefinitionXML.h"

namespace {

// The field codes an action reads itself.
enum : ContentFieldCode {
  SuccessCriteriaCode = 31,
  DomainIDCode = 35,
  RelevanceCode = 44,
  IncludeInRelevanceCode = 49,
  IsComputerGroupActionCode = 50,
  IsLockActionCode = 51,
  IsManagementRightsActionCode = 52,
  IsMultipleActionGroupMemberCode = 53,
  IsPostGroupActionCode = 54,
  IsPreGroupActionCode = 55,
  IsStartEndActionCode = 56,
  IsSubscriptionActionCode = 57,
  IsUrgentCode = 58,
  ActionDependencyCode = 59,
  ActionParameterCode = 60,
  HasSecureParametersCode = 61,
  StartEndMiddleActionsCode = 62,
  EmbeddedActionTypeCode = 63,
  EmbeddedActionCode = 65,
  SourceRemedoIdCode = 67,
  SourceRemedoNameCode = 68,
  SourceSiteNameCode = 69,
  SourceSiteURLCode = 70,
  WhoseRelevanceCode = 71,
  LockingExemptCode = 72,
  DateRangeCode = 76,
  ExpirationTimeCode = 77,
  CustomActionScriptCode = 78,
  DelayCode = 79,
  IsMailboxActionCode = 80,
};

constexpr std::string_view MIMEPrefix = "MIME_";

bool IsYes(UTF8Ref value) noexcept { return value.View() == "Yes"; }

// A URL-encoded parameter text; bytes that do not decode to UTF-8 are taken
// in the deployment's text encoding.
AutoUString<UTF8> DecodeParameterText(UTF8Ref encoded) {
  AutoUString<UTF8> decoded = URLDecodeText(encoded.AsData());
  if (CharacterSetResult::ValidateUTF8(decoded.Ref().AsData()).IsSuccess()) return decoded;
  return ConvertToUTF8(decoded.Ref().AsData(), DeploymentTextEncoding(), InvalidCharacterAction::Escape);
}

// 9999-12-31 23:59:59 UTC.
DateTime LatestExpirationTime() { return DateTime(Date(31, 12, 9999), TimeOfDay(23, 59, 59), TimeZone()); }

}  // namespace

Action::Action() = default;

Action::Action(const DatabaseObject& object, std::int64_t now)
    : issuer_(object),
      targeting_(object),
      id_(object.ID),
      name_(object.Name),
      kind_(object.HasIdentity() && object.ContentType == DatabaseObject::ActionType ? SingleActionKind
                                                                                      : OtherActionKind),
      stopMark_(object.ParentID),
      referenceTime_(issuer_.TimeIssued()) {
  ReadActionSettingsFields(settings_, referenceTime_, object, issuer_.TimeIssued());
  for (const ContentField& field : object.Fields) ReadField(field);
  if (stopMark_ == StopMark) {
    stoppedAt_ = object.CreationTime;
    stoppedBy_ = object.Username;
  }
  UpdateExpired(now);
}

void Action::ReadField(const ContentField& field) {
  const UTF8Ref value = field.Contents.Ref();
  switch (field.Code) {
    case 0:
      if (field.Name.View().starts_with(MIMEPrefix)) {
        AutoUString<UTF8> name(UTF8Ref(field.Name.View().substr(MIMEPrefix.size())));
        mimeFields_.insert_or_assign(std::move(name), field.Contents);
      }
      break;
    case SuccessCriteriaCode:
      successCriteria_ = SuccessCriteriaFromDocument(value);
      break;
    case DomainIDCode:
      domainID_ = ParseDomainID(value);
      break;
    case RelevanceCode:
      if (field.Number == 1) relevance_ = CompressedUTF8String(value);
      break;
    case IncludeInRelevanceCode:
      includeInRelevance_ = IsYes(value);
      break;
    case IsComputerGroupActionCode:
      if (IsYes(value)) {
        kind_ = ComputerGroupActionKind;
        urgent_ = true;
      }
      break;
    case IsLockActionCode:
      if (IsYes(value)) {
        urgent_ = true;
        lockAction_ = true;
      }
      break;
    case IsManagementRightsActionCode:
      if (IsYes(value)) {
        kind_ = ManagementRightsActionKind;
        urgent_ = true;
      }
      break;
    case IsMultipleActionGroupMemberCode:
      if (IsYes(value) && (kind_ < GroupStartActionKind || kind_ > PostGroupActionKind)) kind_ = GroupMemberActionKind;
      break;
    case IsPostGroupActionCode:
      if (IsYes(value)) kind_ = PostGroupActionKind;
      break;
    case IsPreGroupActionCode:
      if (IsYes(value)) kind_ = PreGroupActionKind;
      break;
    case IsStartEndActionCode:
      if (IsYes(value)) kind_ = name_.View() == "Start Action" ? GroupStartActionKind : GroupEndActionKind;
      break;
    case IsSubscriptionActionCode:
      if (IsYes(value)) kind_ = SubscriptionActionKind;
      break;
    case IsUrgentCode:
      if (IsYes(value)) urgent_ = true;
      break;
    case ActionDependencyCode:
      dependencies_.insert(ParseUnsigned32(value));
      break;
    case ActionParameterCode:
      ReadParameter(value);
      break;
    case HasSecureParametersCode:
      hasSecureParameters_ = IsYes(value);
      break;
    case StartEndMiddleActionsCode:
      middleActions_.clear();
      for (UTF8Ref piece : SplitText(value, UTF8Ref(","), true, true)) middleActions_.insert(ParseUnsigned32(piece));
      break;
    case EmbeddedActionTypeCode:
      if (field.Number == 1) script_.MIMEType = field.Contents;
      break;
    case EmbeddedActionCode:
      if (field.Number == 1) script_.Script = field.Contents;
      break;
    case SourceRemedoIdCode:
      if (value.View() != "0") {
        const std::uint32_t id = ParseUnsigned32(value);
        if (id != NoID) {
          hasSource_ = true;
          sourceContentID_ = id;
        }
      }
      break;
    case SourceRemedoNameCode:
      sourceContentName_ = field.Contents;
      break;
    case SourceSiteNameCode:
      sourceSiteName_ = field.Contents;
      break;
    case SourceSiteURLCode:
      sourceSiteURL_ = field.Contents;
      break;
    case WhoseRelevanceCode:
      whoseRelevance_ = field.Contents;
      break;
    case LockingExemptCode:
      lockingExempt_ = IsYes(value);
      break;
    case DateRangeCode:
      ReadDateRange(value);
      break;
    case ExpirationTimeCode:
      expirationTime_ = DateTime().PlusSeconds(ParseUnsigned32(value));
      break;
    case CustomActionScriptCode:
      customActionScript_ = IsYes(value);
      break;
    case DelayCode:
      delay_ = ParseTimeInterval(value);
      break;
    case IsMailboxActionCode:
      mailboxAction_ = IsYes(value);
      break;
    default:
      break;
  }
}

void Action::ReadParameter(UTF8Ref value) {
  static thread_local URegex pattern(UTF8Ref("\"(.*)\"=\"(.*)\""));
  if (!pattern.Matches(value)) return;
  AutoUString<UTF8> name = DecodeParameterText(pattern.Group(1).Ref());
  AutoUString<UTF8> parameter = DecodeParameterText(pattern.Group(2).Ref());
  parameters_.emplace(std::move(name), std::move(parameter));
}

// MM/DD/YYYY, one separator, MM/DD/YYYY; the separators are not looked at.
void Action::ReadDateRange(UTF8Ref value) {
  const std::string_view text = value.View();
  // A short value has no complete second date; read as a numeral it fails.
  if (text.size() < 21) throw NotANumeral();
  const auto number = [&](std::size_t offset, std::size_t length) {
    return ParseUnsigned32(UTF8Ref(text.substr(offset, length)));
  };
  ::DateRange range;
  range.Start.month = number(0, 2);
  range.Start.day = static_cast<std::uint8_t>(number(3, 2));
  range.Start.year = number(6, 4);
  range.End.month = number(11, 2);
  range.End.day = static_cast<std::uint8_t>(number(14, 2));
  range.End.year = number(17, 4);
  dateRange_ = range;
}

std::optional<DateTime> Action::GetExpirationTime() const {
  if (expirationTime_) return expirationTime_;
  if (!settings_.HasEndTime) return std::nullopt;
  DateTime end = referenceTime_.PlusSeconds(settings_.EndOffset / 1000000);
  // A window in the client's local time ends up to 12 hours later somewhere.
  if (settings_.UTCTimeZone != 1) end.AddSeconds(43200);
  const DateTime latest = LatestExpirationTime();
  if (latest.Compare(end)) return latest;
  return end;
}

bool Action::UpdateExpired(std::int64_t now) {
  const std::optional<DateTime> expiration = GetExpirationTime();
  const bool expired = expiration && expiration->MicrosecondsSinceEpoch() < now;
  const bool changed = expired != expired_;
  expired_ = expired;
  return changed;
}

ActionStatus Action::GetStatus() const noexcept {
  if (expired_) return ActionExpired;
  if (stopMark_ == StopMark) return ActionStopped;
  return ActionOpen;
}

std::uint32_t Action::GetContentID() const noexcept { return hasSource_ ? sourceContentID_ : id_; }

std::uint64_t Action::GetSourceContentReference(SiteIndex& sites) const {
  constexpr std::uint64_t none = ~std::uint64_t{0};
  if (!hasSource_) return none;
  const std::optional<std::uint32_t> siteID = sites.FindSiteIDByURL(sourceSiteURL_.Ref());
  if (!siteID) return none;
  return (std::uint64_t{sourceContentID_} << 32) | *siteID;
}

std::optional<DateTime> GetActionExpirationTime(const DatabaseObject& object) {
  return Action(object, GetCurrentUniversalTime()).GetExpirationTime();
}
