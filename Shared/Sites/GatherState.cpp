#include "Shared/Sites/GatherState.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Files/FileAttributes.h"
#include "Shared/Portable/Files/FileReplacingDataSink.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLTreeParserPL.h"
#include "Shared/Portable/XML/XMLWriterPL.h"

#include <optional>
#include <string_view>

namespace {

constexpr std::string_view PendingNote = " (Relay/RootServer shutdown while in GatherPending state.)";
constexpr std::string_view UnrecognizedNote = " (Unrecognized gather state treated as GatherError.)";

// The attributes a site element may carry; a repeated one keeps its last value.
struct SiteAttributes {
  std::optional<UTF8Ref> siteID, expectedVersion, committedLocation, committedVersion, committedManyVersion, status,
      lastRequestedTime;

  explicit SiteAttributes(const XMLElementPL& element) {
    for (const auto& [name, value] : element.GetAttributes()) {
      const std::string_view n = name.Ref().View();
      std::optional<UTF8Ref>* slot = n == "SiteID"                 ? &siteID
                                     : n == "ExpectedVersion"      ? &expectedVersion
                                     : n == "CommittedLocation"    ? &committedLocation
                                     : n == "CommittedVersion"     ? &committedVersion
                                     : n == "CommittedManyVersion" ? &committedManyVersion
                                     : n == "Status"               ? &status
                                     : n == "LastRequestedTime"    ? &lastRequestedTime
                                                                   : nullptr;
      if (slot != nullptr) *slot = value.Ref();
    }
  }
};

// A committed location names a folder the gather service later reads and
// replaces, so one that climbs out of the storage folder is refused.
bool StaysInside(const FileLocation& storageFolder, const FileLocation& location) {
  if (location.Empty() || storageFolder.Empty()) return true;
  const std::string_view path = location.Path().View();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t stop = path.find_first_of("/\\", start);
    if (stop == std::string_view::npos) stop = path.size();
    const std::string_view element = path.substr(start, stop - start);
    if (element == "..") return false;
    start = stop + 1;
  }
  return storageFolder.Contains(location);
}

SiteGatherState ReadSite(const XMLElementPL& element, const SiteAttributes& attributes,
                         const FileLocation& storageFolder) {
  SiteGatherState site;
  site.committedVersion = ParseUnsigned32OrDefault(attributes.committedVersion.value_or(UTF8Ref()), 0);
  site.expectedVersion =
      ParseUnsigned32OrDefault(attributes.expectedVersion.value_or(UTF8Ref()), site.committedVersion);
  site.committedLocation = FileLocation(attributes.committedLocation.value_or(UTF8Ref()));
  if (!StaysInside(storageFolder, site.committedLocation)) throw MalformedFile();
  const UTF8Ref manyVersionText = attributes.committedManyVersion.value_or(UTF8Ref());
  if (!manyVersionText.Empty()) ParseManyVersion(site.committedManyVersion, manyVersionText);
  site.manyVersionChecksum = site.committedManyVersion.Checksum();
  site.message = AutoUString<UTF8>(element.GetText());

  const std::string_view status = attributes.status.value_or(UTF8Ref()).View();
  if (status == "GatherComplete") {
    site.status = GatherStatus::Complete;
    site.message.Clear();
  } else {
    site.status = GatherStatus::Error;
    if (status == "GatherPending")
      site.message.Append(UTF8Ref(PendingNote));
    else if (status != "GatherError")
      site.message.Append(UTF8Ref(UnrecognizedNote));
  }

  if (!attributes.lastRequestedTime) throw MalformedFile();
  site.lastRequestedTime = ParseDateTime(*attributes.lastRequestedTime).MicrosecondsSinceEpoch();
  return site;
}

void ParseGatherState(const FileLocation& file, GatherStateMap& state, DateTime& actionSiteEpoch,
                      const FileLocation& storageFolder) {
  const AutoUString<UTF8> text = ReadTextFile(file, IANANamedTextEncoding(UTF8Ref("UTF-8")));
  XMLTreeParserPL parser;
  parser.Parse(text.Ref().AsData());
  XMLElementPL* root = parser.GetRoot();
  if (root == nullptr || parser.HasOpenElements() || !EqualsIgnoringCase(root->GetName().Ref(), "GatherStatus"))
    throw MalformedFile();

  actionSiteEpoch = root->HasAttribute("ActionSiteEpoch") ? ParseDateTime(root->GetAttribute("ActionSiteEpoch"))
                                                           : DateTime();
  for (const XMLElementPL& child : root->GetChildren()) {
    const SiteAttributes attributes(child);
    const std::uint32_t siteID = ParseUnsigned32OrDefault(attributes.siteID.value_or(UTF8Ref()), 0);
    SiteGatherState site = ReadSite(child, attributes, storageFolder);
    if (!state.emplace(siteID, std::move(site)).second) throw MalformedFile();
  }
}

UTF8Ref StatusText(GatherStatus status) noexcept {
  switch (status) {
    case GatherStatus::Pending: return "GatherPending";
    case GatherStatus::Complete: return "GatherComplete";
    case GatherStatus::Error: break;
  }
  return "GatherError";
}

void AddAttribute(XMLAttributeListPL& list, std::string_view name, UTF8Ref value) {
  list.Append({CopiedUString<UTF8>(UTF8Ref(name)), CopiedUString<UTF8>(value)});
}

}  // namespace

void ReadGatherState(const FileLocation& file, GatherStateMap& state, DateTime& actionSiteEpoch,
                     const FileLocation& storageFolder) {
  if (file.GetAttributes() == INVALID_FILE_ATTRIBUTES) {
    if (IsLogCategoryEnabled("debug")) LogLine("debug") << "No GatherState XML file found.  Starting with no state.";
    state.clear();
    return;
  }
  try {
    ParseGatherState(file, state, actionSiteEpoch, storageFolder);
  } catch (...) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "GatherState XML file corrupted.  Resetting all gather state.";
    state.clear();
    actionSiteEpoch = DateTime();
  }
}

void WriteGatherState(const FileLocation& file, const GatherStateMap& state, const DateTime& actionSiteEpoch) {
  static constexpr std::uint8_t LineBreak[] = {'\r', '\n'};
  FileReplacingDataSink sink(file, file);
  LineFlattener lines(ConstData(LineBreak, LineBreak + 2), sink);
  XMLWriterPL writer(lines, XMLLayout::Indented);

  XMLAttributeListPL rootAttributes;
  AddAttribute(rootAttributes, "ActionSiteEpoch", FormatDateTime(actionSiteEpoch));
  writer.WriteDocument("GatherStatus", rootAttributes);
  for (const auto& [siteID, site] : state) {
    XMLAttributeListPL attributes;
    AddAttribute(attributes, "SiteID", FormatDecimalU32(siteID, 1));
    AddAttribute(attributes, "CommittedLocation", site.committedLocation.Path());
    AddAttribute(attributes, "CommittedVersion", FormatDecimalU32(site.committedVersion, 1));
    AddAttribute(attributes, "CommittedManyVersion", site.committedManyVersion.ToText());
    AddAttribute(attributes, "Status", StatusText(site.status));
    AddAttribute(attributes, "LastRequestedTime", FormatDateTimeMicroseconds(site.lastRequestedTime, TimeZone()));
    writer.StartElement("SiteStatus", attributes);
    writer.WriteText(site.message);
    writer.EndElement();
  }
  writer.Finish();
}
