#include "Relay/GatherService/URLToGatherIDMap.h"

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Charsets/TextFiles.h"
#include "Shared/Portable/Files/FileReplacingDataSink.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLTreeParserPL.h"
#include "Shared/Portable/XML/XMLWriterPL.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// A record of the older file: length, site ID, then length − 8 bytes of URL.
constexpr std::uint32_t LegacyHeaderLength = 8;
constexpr std::uint32_t LegacyMaximumLength = 1024;

// Scheme, "://", authority and path; nothing for a URL lacking one of them.
std::optional<std::string> KeyOf(UTF8Ref url) {
  const URLInfo info(url);
  if (!info.HasScheme() || !info.HasAuthority() || !info.HasPath() || info.GetPath().Empty()) return std::nullopt;
  std::string key(info.GetScheme().View());
  key += "://";
  key += info.GetAuthority().View();
  key += info.GetPath().View();
  return key;
}

bool HasKey(std::string_view text) { return KeyOf(UTF8Ref(text)).has_value(); }

// The value of the element's first attribute, whatever its name.
std::uint32_t FirstAttributeNumber(const XMLElementPL& element) {
  if (element.GetAttributes().empty()) throw MalformedMapFile();
  return ParseUnsigned32(element.GetAttributes().front().second.Ref());
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- != 0;) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

void AddAttribute(XMLAttributeListPL& list, std::string_view name, UTF8Ref value) {
  list.Append({CopiedUString<UTF8>(UTF8Ref(name)), CopiedUString<UTF8>(value)});
}

}  // namespace

URLToGatherIDMap::URLToGatherIDMap(const FileLocation& inboxFolder)
    : mapFile_(inboxFolder, "ovemapfile.xml"), legacyMapFile_(inboxFolder, "ovemapfile") {
  const std::lock_guard<std::mutex> hold(lock_);
  Load();
}

void URLToGatherIDMap::Load() {
  entries_.clear();
  try {
    LoadXML();
  } catch (...) {
    entries_.clear();
    LoadLegacy();
  }
}

void URLToGatherIDMap::LoadXML() {
  const AutoUString<UTF8> text = ReadTextFile(mapFile_, IANANamedTextEncoding(UTF8Ref("UTF-8")));
  XMLTreeParserPL parser;
  parser.Parse(text.Ref().AsData());
  XMLElementPL* root = parser.GetRoot();
  if (root == nullptr || parser.HasOpenElements()) throw MalformedMapFile();
  nextID_ = FirstAttributeNumber(*root);
  for (const XMLElementPL& child : root->GetChildren()) {
    const std::uint32_t siteID = FirstAttributeNumber(child);
    std::string url(child.GetText().View());
    if (entries_.contains(url)) throw MalformedMapFile();
    if (HasKey(url)) entries_.emplace(std::move(url), siteID);
  }
}

void URLToGatherIDMap::LoadLegacy() {
  std::uint32_t largestID = 0;
  try {
    const std::string data = ReadFileBytes(legacyMapFile_);
    std::size_t offset = 0;
    while (data.size() - offset >= 4) {
      const std::uint32_t length = LittleEndian32(data, offset);
      if (length == LegacyHeaderLength) break;
      if (length < LegacyHeaderLength || length > LegacyMaximumLength || data.size() - offset < length)
        throw MalformedMapFile();
      const std::uint32_t siteID = LittleEndian32(data, offset + 4);
      largestID = std::max(largestID, siteID);
      if (!entries_.emplace(data.substr(offset + LegacyHeaderLength, length - LegacyHeaderLength), siteID).second)
        throw MalformedMapFile();
      offset += length;
    }
  } catch (...) {
    entries_.clear();
  }
  nextID_ = largestID + 1;
  if (SaveLocked()) {
    try {
      legacyMapFile_.ForceRemove();
    } catch (...) {
      // A legacy file left behind is read again only if the map file is lost.
    }
  }
}

bool URLToGatherIDMap::SaveLocked() {
  static constexpr std::uint8_t LineBreak[] = {'\r', '\n'};
  try {
    FileReplacingDataSink sink(mapFile_, mapFile_);
    LineFlattener lines(ConstData(LineBreak, LineBreak + 2), sink);
    XMLWriterPL writer(lines, XMLLayout::Indented);
    XMLAttributeListPL rootAttributes;
    AddAttribute(rootAttributes, "NextID", FormatDecimalU32(nextID_, 1).Ref());
    writer.WriteDocument("URLtoID", rootAttributes);
    for (const auto& [url, siteID] : entries_) {
      XMLAttributeListPL attributes;
      AddAttribute(attributes, "ID", FormatDecimalU32(siteID, 1).Ref());
      writer.StartElement("UrlToIdPair", attributes);
      writer.WriteText(UTF8Ref(url));
      writer.EndElement();
    }
    writer.Finish();
    return true;
  } catch (...) {
    return false;
  }
}

bool URLToGatherIDMap::Save() {
  const std::lock_guard<std::mutex> hold(lock_);
  return SaveLocked();
}

std::uint32_t URLToGatherIDMap::FindSiteID(UTF8Ref url) {
  const std::optional<std::string> key = KeyOf(url);
  if (!key) return 0;
  const std::lock_guard<std::mutex> hold(lock_);
  const auto found = entries_.find(*key);
  return found == entries_.end() ? 0 : found->second;
}

std::uint32_t URLToGatherIDMap::GetOrCreateSiteID(UTF8Ref url) {
  std::optional<std::string> key = KeyOf(url);
  if (!key) return 0;
  const std::lock_guard<std::mutex> hold(lock_);
  const auto found = entries_.find(*key);
  if (found != entries_.end()) return found->second;
  const std::uint32_t siteID = nextID_++;
  entries_.emplace(std::move(*key), siteID);
  return SaveLocked() ? siteID : 0;
}

AutoUString<UTF8> URLToGatherIDMap::GetURL(std::uint32_t siteID) {
  const Entries entries = CopyEntries();
  for (const auto& [url, id] : entries)
    if (id == siteID) return AutoUString<UTF8>(UTF8Ref(url));
  throw NoSuchGatherSiteID();
}

AutoUString<UTF8> URLToGatherIDMap::GetURLText(std::uint32_t siteID) {
  try {
    return GetURL(siteID);
  } catch (const NoSuchGatherSiteID&) {
    return AutoUString<UTF8>(UTF8Ref("No URL for provided ID."));
  }
}

std::uint32_t URLToGatherIDMap::RemoveLocked(const std::string& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return 0;
  const std::uint32_t siteID = found->second;
  entries_.erase(found);
  return SaveLocked() ? siteID : 0;
}

std::uint32_t URLToGatherIDMap::RemoveURL(UTF8Ref url) {
  const std::optional<std::string> key = KeyOf(url);
  if (!key) return 0;
  const std::lock_guard<std::mutex> hold(lock_);
  return RemoveLocked(*key);
}

std::uint32_t URLToGatherIDMap::RemoveKey(UTF8Ref key) {
  const std::lock_guard<std::mutex> hold(lock_);
  return RemoveLocked(std::string(key.View()));
}

URLToGatherIDMap::Entries URLToGatherIDMap::CopyEntries() {
  const std::lock_guard<std::mutex> hold(lock_);
  return entries_;
}

std::uint32_t URLToGatherIDMap::NextID() {
  const std::lock_guard<std::mutex> hold(lock_);
  return nextID_;
}
