#include "Shared/Sites/Digests/RemedoMIMEDigestReceiver.h"

#include "Shared/Database/ExternalObjectDefinitions.h"
#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Dates/FileKind.h"
#include "Shared/Portable/Files/FileLoop.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/MIME/MessagePartMaker.h"
#include "Shared/Portable/Net/CIDURL.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Sites/Descriptions/ContentDescription.h"
#include "Shared/Store/ContentItems/ORVRemedoObject.h"
#include "Shared/Store/ContentType.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace {

constexpr std::uint32_t MultipartRelated = MediaTypes::Multipart * MediaTypes::SubtypesPerType + 9;
constexpr std::size_t MaximumContentIDLength = 256;
constexpr std::string_view LineFeed = "\n";

enum class HeaderEffect { Ignore, Set, Append, ContentType, Identifier, Kind, MIMEField };

struct HeaderRow {
  std::string_view header;
  HeaderEffect effect;
  std::string_view field;
};

// Looked up by binary search; sorted once, byte for byte.
const std::array<HeaderRow, 25>& HeaderTable() {
  static const std::array<HeaderRow, 25> table = [] {
    std::array<HeaderRow, 25> rows = {{
        {"content-id", HeaderEffect::Append, "content-id"},
        {"content-type", HeaderEffect::ContentType, ""},
        {"date", HeaderEffect::Ignore, ""},
        {"mime-version", HeaderEffect::Ignore, ""},
        {"organization", HeaderEffect::Ignore, ""},
        {"subject", HeaderEffect::Set, "Name"},
        {"x-relevant-when", HeaderEffect::Append, "Relevance"},
        {"x-remedo-id", HeaderEffect::Identifier, ""},
        {"x-remedo-category", HeaderEffect::Set, "Category"},
        {"x-remedo-source", HeaderEffect::Set, "Source"},
        {"x-remedo-source-id", HeaderEffect::Set, "Source ID"},
        {"x-remedo-source-release-date", HeaderEffect::Set, "Source Release Date"},
        {"x-remedo-source-severity", HeaderEffect::Set, "Source Severity"},
        {"x-remedo-target", HeaderEffect::Set, "Target"},
        {"x-remedo-default-action", HeaderEffect::Set, "Default Action"},
        {"x-remedo-download-size", HeaderEffect::Set, "Download Size"},
        {"x-remedo-type", HeaderEffect::Kind, ""},
        {"x-relevance-child-evaluation-period", HeaderEffect::Set, "ChildDelay"},
        {"actionsettings", HeaderEffect::Append, "ActionSettings"},
        {"x-relevance-evaluation-period", HeaderEffect::Set, "Delay"},
        {"componentsxml", HeaderEffect::Set, "ComponentsXML"},
        {"successcriteria", HeaderEffect::Append, "SuccessCriteria"},
        {"x-remedo-field", HeaderEffect::Append, "RemedoField"},
        {"character-set", HeaderEffect::MIMEField, ""},
        {"x-remedo-modification-time", HeaderEffect::MIMEField, ""},
    }};
    std::sort(rows.begin(), rows.end(), [](const HeaderRow& a, const HeaderRow& b) { return a.header < b.header; });
    return rows;
  }();
  return table;
}

// A header not in the table is kept as a MIME field.
HeaderRow FindHeader(std::string_view name) {
  const auto& table = HeaderTable();
  const auto row = std::lower_bound(table.begin(), table.end(), name,
                                    [](const HeaderRow& r, std::string_view n) { return r.header < n; });
  if (row != table.end() && row->header == name) return *row;
  return {name, HeaderEffect::MIMEField, ""};
}

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text.data(), text.data() + text.size()); }

bool IsUSASCII(const IANANamedTextEncoding& charset) {
  return IANANamedTextEncoding::CanonicalForm(charset) == IANANamedTextEncoding(UTF8Ref("us-ascii"));
}

std::int64_t NowMicroseconds() { return DateTime::NowUniversal().MicrosecondsSinceEpoch(); }

}  // namespace

void FieldReceiver::SetUp(DatabaseObject& object, std::string name, Mode mode) {
  object_ = &object;
  name_ = std::move(name);
  mode_ = mode;
}

void FieldReceiver::Start() { bytes_.clear(); }

void FieldReceiver::Receive(ConstData range) { bytes_.append(range.View()); }

void FieldReceiver::End() {
  const AutoUString<UTF8> value = ConvertLocal8BitToUTF8(ConstData(std::string_view(bytes_)));
  if (mode_ == Mode::Set)
    object_->SetField(Ref(name_), value.Ref());
  else
    object_->AddField(Ref(name_), value.Ref());
}

void RemedoBodyReceiver::SetUp(DatabaseObject& object, const FileLocation& siteDirectory,
                               const IANANamedTextEncoding& charset) {
  object_ = &object;
  siteDirectory_ = &siteDirectory;
  charset_ = charset;
}

void RemedoBodyReceiver::Start() { bytes_.clear(); }

void RemedoBodyReceiver::Receive(ConstData range) { bytes_.append(range.View()); }

void RemedoBodyReceiver::End() {
  const ConstData bytes{std::string_view(bytes_)};
  const auto description = ParseRemedoDescription(bytes, charset_, *siteDirectory_);
  if (!description) {
    const AutoUString<UTF8> body = IsUSASCII(charset_)
                                       ? ConvertLocal8BitToUTF8(bytes)
                                       : ConvertToUTF8(bytes, charset_, InvalidCharacterAction::Substitute);
    object_->SetField("Body", body.Ref());
    return;
  }
  object_->SetField("Message", description->message);
  std::uint32_t number = 0;
  for (const DescriptionLink& link : description->links) {
    ++number;
    object_->AppendField("ActionDescriptionPrelink", link.prelink, number);
    object_->AppendField("ActionDescriptionLink", link.linkText, number);
    object_->AppendField("ActionDescriptionPostlink", link.postlink, number);
    const URLInfo target(link.target, URLInfo::CheckAscii{});
    if (IsCIDURL(target)) {
      std::vector<std::uint8_t> id = DecodeSchemeSpecificPart(target);
      if (id.size() > MaximumContentIDLength) id.resize(MaximumContentIDLength);
      object_->AppendField("ActionDescriptionContentID", UTF8Ref::FromData(ConstData(id.data(), id.size())), number);
      continue;
    }
    const AutoUString<UTF8> id = FormatUString("Link{n}", FormatDecimalU32(number, 1));
    object_->AddField("content-id", id.Ref());
    object_->AddField("ActionType", "text/x-uri");
    object_->AddField("ActionScript", link.target);
    object_->AppendField("ActionDescriptionContentID", id.Ref(), number);
  }
}

void RemedoMIMEDigestReceiver::IdentifierMaker::Start() { target_ = Identifier(); }

void RemedoMIMEDigestReceiver::IdentifierMaker::Receive(ConstData range) {
  for (const char c : range.View()) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c < '0' || c > '9') {
      target_.invalid = true;
      continue;
    }
    target_.digitSeen = true;
    target_.value = target_.value * 10 + (c - '0');
    if (target_.value > std::numeric_limits<std::int32_t>::max()) {
      target_.invalid = true;
      target_.value = 0;
    }
  }
}

RemedoMIMEDigestReceiver::RemedoMIMEDigestReceiver(UTF8Ref digestFileName, UTF8Ref siteName, std::int32_t siteID,
                                                   const bool* stop, const FileLocation& siteDirectory,
                                                   DatabaseConnection* connection, RemedoMap& items)
    : stop_(stop),
      digestFileName_(digestFileName),
      siteDirectory_(siteDirectory),
      connection_(connection),
      items_(items) {
  object_.SiteID = siteID;
  object_.Sitename.Assign(siteName);
  object_.IsRemedo = true;
  object_.CreationTime = NowMicroseconds();
}

void RemedoMIMEDigestReceiver::Start(std::uint64_t) { contentType_.Reset(MediaTypes::TextPlain); }

DataReceiver& RemedoMIMEDigestReceiver::Header(std::uint64_t, ConstData name) {
  collecting_ = Collecting::Nothing;
  if (*stop_) return GetIgnoreDataReceiver();
  const std::string_view header = name.View();
  const HeaderRow row = FindHeader(header);
  switch (row.effect) {
    case HeaderEffect::Ignore:
      return GetIgnoreDataReceiver();
    case HeaderEffect::Set:
      fieldReceiver_.SetUp(object_, std::string(row.field), FieldReceiver::Mode::Set);
      return fieldReceiver_;
    case HeaderEffect::Append:
      fieldReceiver_.SetUp(object_, std::string(row.field), FieldReceiver::Mode::Append);
      return fieldReceiver_;
    case HeaderEffect::ContentType:
      collecting_ = Collecting::ContentType;
      return contentTypeTee_;
    case HeaderEffect::Identifier:
      return identifierMaker_;
    case HeaderEffect::Kind:
      collecting_ = Collecting::Kind;
      return headerReceiver_;
    case HeaderEffect::MIMEField:
      break;
  }
  fieldReceiver_.SetUp(object_, FormatUString("MIME_{name}", Ref(header)).ToStdString(), FieldReceiver::Mode::Append);
  return fieldReceiver_;
}

void RemedoMIMEDigestReceiver::EndHeader(std::uint64_t) {
  if (collecting_ == Collecting::ContentType) contentTypeText_ = headerText_;
  if (collecting_ == Collecting::Kind) kindText_ = headerText_;
  collecting_ = Collecting::Nothing;
}

LineReceiver& RemedoMIMEDigestReceiver::Body(std::uint64_t) {
  if (*stop_) return IgnoreLineReceiver::Instance();
  if (inRelated_ && !descriptionPending_) {
    object_.AddField("ActionType", Ref(contentTypeText_));
    fieldReceiver_.SetUp(object_, "ActionScript", FieldReceiver::Mode::Append);
    flattener_.Init(ConstData(LineFeed), fieldReceiver_);
    return flattener_;
  }
  descriptionPending_ = false;
  const IANANamedTextEncoding charset{UTF8Ref::FromData(contentType_.Charset())};
  bodyReceiver_.SetUp(object_, siteDirectory_, charset);
  flattener_.Init(ConstData(LineFeed), bodyReceiver_);
  return flattener_;
}

void RemedoMIMEDigestReceiver::End(std::uint64_t offset) {
  if (!inRelated_) ItemComplete(offset, contentType_.MediaSubtype());
}

bool RemedoMIMEDigestReceiver::IsSplit(std::uint64_t, std::uint32_t contentType) {
  if (*stop_) return false;
  switch (contentType) {
    case MediaTypes::MultipartDigest:
      EnterDigest();
      return true;
    case MultipartRelated:
      inRelated_ = true;
      descriptionPending_ = true;
      return true;
    case MediaTypes::MultipartSigned:
    case MediaTypes::MessageRFC822:
      identifier_ = Identifier();
      return true;
    default:
      return false;
  }
}

void RemedoMIMEDigestReceiver::EnterDigest() {
  std::vector<std::string> relevance;
  for (const ContentField& field : object_.Fields)
    if (field.Name.View() == "Relevance") relevance.push_back(field.Contents.ToStdString());
  relevanceContext_.push_back(std::move(relevance));
  delayContext_.push_front(object_.FindField("ChildDelay", 0).ToStdString());
  object_.ClearFields();
  identifier_ = Identifier();
}

void RemedoMIMEDigestReceiver::EndSplit(std::uint64_t offset, std::uint32_t contentType) {
  if (contentType == MediaTypes::MultipartDigest) {
    if (!relevanceContext_.empty()) relevanceContext_.pop_back();
    if (!delayContext_.empty()) delayContext_.pop_front();
  } else if (contentType == MultipartRelated) {
    ItemComplete(offset, contentType);
    inRelated_ = false;
    descriptionPending_ = false;
  }
}

MessageSplitterFactory& RemedoMIMEDigestReceiver::SplitterFactory(std::uint32_t contentType) {
  if (contentType == MediaTypes::MultipartDigest || contentType == MultipartRelated) return digestFactory_;
  if (contentType == MediaTypes::MultipartSigned) return signedFactory_;
  return messageFactory_;
}

std::uint32_t RemedoMIMEDigestReceiver::PartType(std::uint32_t parentType) {
  return parentType == MediaTypes::MultipartDigest ? MediaTypes::MessageRFC822 : MediaTypes::TextPlain;
}

void RemedoMIMEDigestReceiver::Reset() {
  inRelated_ = false;
  identifier_ = Identifier();
  contentType_.Reset(MediaTypes::TextPlain);
}

void RemedoMIMEDigestReceiver::ClearItem() noexcept {
  object_.ClearFields();
  kindText_.clear();
  identifier_ = Identifier();
}

void RemedoMIMEDigestReceiver::LogInvalidIdentifier() const {
  if (IsLogCategoryEnabled("critical"))
    LogLine("critical") << "Remedo ID is invalid! Skipping Remedo " << object_.Name.Ref();
}

void RemedoMIMEDigestReceiver::LogUnknownKind() const {
  if (IsLogCategoryEnabled("debug"))
    LogLine("debug") << "Remedo #" << ItemID() << " has an unknown x-remedo-type.  Skipping...";
}

void RemedoMIMEDigestReceiver::ItemComplete(std::uint64_t, std::uint32_t) {
  if (*stop_) {
    object_.ClearFields();
    identifier_ = Identifier();
    return;
  }
  if (!identifier_.Valid()) {
    LogInvalidIdentifier();
    ClearItem();
    return;
  }
  if (!kindText_.empty()) {
    if (!FindContentType(Ref(kindText_))) {
      LogUnknownKind();
      ClearItem();
      return;
    }
    object_.SetField("Remedo Type", Ref(kindText_));
  }
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << "Importing Remedo #" << ItemID();
  object_.ID = ItemID();
  object_.SetField("Digest File Name", digestFileName_.Ref());
  for (const auto& list : relevanceContext_)
    for (const std::string& relevance : list) object_.AddField("Parent Relevance", Ref(relevance));
  if (object_.FindField("Delay", 0).Empty()) {
    for (const std::string& delay : delayContext_) {
      if (delay.empty() || !TryParseTimeInterval(Ref(delay))) continue;
      object_.SetField("Delay", Ref(delay));
      break;
    }
  }
  StoreItem();
  ClearItem();
}

void RemedoMIMEDigestReceiver::StoreItem() {
  ORVRemedo item;
  MakeORVRemedoFromDatabaseObject(object_, PropertyIDMap(), item);
  items_.insert_or_assign(ItemID(), std::move(item));
  if (connection_ != nullptr) StoreExternalObjectDefinition(*connection_, object_);
}

ContentTypesRemedoMIMEDigestReceiver::ContentTypesRemedoMIMEDigestReceiver(
    UTF8Ref digestFileName, UTF8Ref siteName, std::int32_t siteID, const bool* stop, Event& cancel,
    const FileLocation& siteDirectory, DatabaseConnection* connection, RemedoMap& items, ContentKindMap& kinds)
    : RemedoMIMEDigestReceiver(digestFileName, siteName, siteID, stop, siteDirectory, connection, items),
      cancel_(cancel),
      kinds_(kinds),
      siteID_(siteID) {}

void ContentTypesRemedoMIMEDigestReceiver::ItemComplete(std::uint64_t, std::uint32_t) {
  if (cancel_.Wait(0)) {
    object_.ClearFields();
    throw GatherCancelled();
  }
  if (!identifier_.Valid()) {
    LogInvalidIdentifier();
    ClearItem();
    return;
  }
  std::uint32_t kind = 0;
  if (!kindText_.empty()) {
    const auto found = FindContentType(Ref(kindText_));
    if (!found) {
      LogUnknownKind();
      ClearItem();
      return;
    }
    kind = static_cast<std::uint32_t>(*found);
  }
  if (IsLogCategoryEnabled("debug")) LogLine("debug") << "Importing Content Type for Remedo #" << ItemID();
  kinds_.insert_or_assign({object_.SiteID, ItemID()}, std::pair<std::int32_t, std::uint32_t>{siteID_, kind});
  ClearItem();
}

void ImportSiteContentTypes(const FileLocation& siteDirectory, UTF8Ref siteName, std::int32_t siteID, Event& cancel,
                            DatabaseConnection* connection, ContentKindMap& kinds) {
  const bool stop = false;
  RemedoMap items;
  for (FileLoop loop(siteDirectory, UTF8Ref("")); loop.HasCurrent(); loop.Next()) {
    if (cancel.Wait(0)) throw GatherCancelled();
    if (loop.Current().IsDirectory()) continue;
    const std::string_view name = loop.CurrentName().View();
    const std::size_t dot = name.rfind('.');
    if (FileKindOfExtension(Ref(dot == std::string_view::npos ? name : name.substr(dot))) != 3) continue;
    ContentTypesRemedoMIMEDigestReceiver receiver(loop.CurrentName(), siteName, siteID, &stop, cancel, siteDirectory,
                                                  connection, items, kinds);
    MessagePartMaker maker;
    maker.SetTarget(receiver);
    ReadMessageFile(loop.CurrentLocation(), maker);
  }
}
