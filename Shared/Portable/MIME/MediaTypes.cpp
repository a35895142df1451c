#include "Shared/Portable/MIME/MediaTypes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

// A type's subtypes in index order; names that share an index are aliases.
using Subtype = std::vector<std::string_view>;
using SubtypeList = std::vector<Subtype>;

struct Entry {
  std::string_view name;
  std::uint32_t value;
};

// A table sorted by name for binary search, with the value for any other name.
struct Table {
  std::vector<Entry> entries;
  std::uint32_t other = 0;

  std::uint32_t Find(ConstData name) const noexcept {
    const std::string_view key = name.View();
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const Entry& e, std::string_view k) { return e.name < k; });
    return it != entries.end() && it->name == key ? it->value : other;
  }
};

Table MakeSubtypeTable(std::uint32_t mediaType, const SubtypeList& subtypes) {
  Table table;
  std::uint32_t index = 0;
  for (const Subtype& names : subtypes) {
    for (std::string_view name : names) table.entries.push_back({name, mediaType * MediaTypes::SubtypesPerType + index});
    ++index;
  }
  table.other = mediaType * MediaTypes::SubtypesPerType + index;
  std::sort(table.entries.begin(), table.entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return table;
}

struct Tables {
  Table types;
  std::array<Table, MediaTypes::OtherType> subtypes;

  Tables() {
    const SubtypeList TextSubtypes = {
        {"plain"}, {"richtext"}, {"tab-separated-values"}, {"html"}, {"enriched"}, {"rfc822-headers"}, {"rtf"}};
    const SubtypeList ImageSubtypes = {{"jpeg"}, {"gif"},    {"g3fax"}, {"ief"},
                                                          {"tiff"}, {"x-pict"}, {"x-bmp"}};
    const SubtypeList AudioSubtypes = {{"basic"}, {"x-aiff"}, {"x-wav"}, {"x-mpeg"}, {"x-midi"}};
    const SubtypeList VideoSubtypes = {{"mpeg", "x-mpeg"}, {"quicktime"}, {"x-msvideo"}};
    const SubtypeList ApplicationSubtypes = {
        {"octet-stream"},
        {"postscript"},
        {"oda"},
        {"atomicmail"},
        {"andrew-inset"},
        {"slate"},
        {"wita"},
        {"dec-dx"},
        {"dca-rft"},
        {"activemessage"},
        {"rtf"},
        {"applefile"},
        {"mac-binhex40", "x-hqx"},
        {"news-message-id"},
        {"news-transmission"},
        {"wordperfect5.1"},
        {"pdf", "x-pdf"},
        {"zip", "x-zip"},
        {"macwriteii"},
        {"msword"},
        {"remote-printing"},
        {"pgp-encrypted"},
        {"pgp-keys"},
        {"pgp-signature"},
        {"pkcs7-signature", "x-pkcs7-signature"},
        {"vnd.ms-excel", "x-excel"},
        {"x-applescript"},
        {"x-gzip"},
        {"x-stuffit"},
        {"x-macbinary"},
        {"x-compress", "x-compressed"},
        {"x-tar"},
        {"x-remedo-windows-findfile"},
        {"x-remedo-windows-shell"},
        {"x-remedo-windows-edit"},
        {"x-remedo-windows-registry"},
        {"x-remedo-windows-script"},
        {"x-orvane-analysis-template"},
        {"x-orvane-itclient-action"},
        {"x-orvane-itclient-analysis"},
        {"x-orvane-itclient-property"},
        {"x-orvane-itclient-property-reference"},
        {"x-sh"},
        {"x-python"},
        {"x-remedo-module"},
        {"x-x509-user-cert"},
        {"x-orvane-ovastinstructions"},
    };
    const SubtypeList MultipartSubtypes = {
        {"mixed"},     {"alternative"}, {"digest"}, {"parallel"}, {"appledouble"}, {"byteranges"},    {"header-set"},
        {"encrypted"}, {"form-data"},   {"related"}, {"report"},  {"signed"},      {"voice-message"}, {"x-directory2"}};
    const SubtypeList MessageSubtypes = {{"rfc822"}, {"partial"}, {"external-body"},
                                                            {"news"},   {"http"},    {"delivery-status"}};

    types.entries = {{"application", MediaTypes::Application}, {"audio", MediaTypes::Audio},
                     {"image", MediaTypes::Image},             {"message", MediaTypes::Message},
                     {"multipart", MediaTypes::Multipart},     {"text", MediaTypes::Text},
                     {"video", MediaTypes::Video}};
    types.other = MediaTypes::OtherType;
    subtypes[MediaTypes::Text] = MakeSubtypeTable(MediaTypes::Text, TextSubtypes);
    subtypes[MediaTypes::Image] = MakeSubtypeTable(MediaTypes::Image, ImageSubtypes);
    subtypes[MediaTypes::Audio] = MakeSubtypeTable(MediaTypes::Audio, AudioSubtypes);
    subtypes[MediaTypes::Video] = MakeSubtypeTable(MediaTypes::Video, VideoSubtypes);
    subtypes[MediaTypes::Application] = MakeSubtypeTable(MediaTypes::Application, ApplicationSubtypes);
    subtypes[MediaTypes::Multipart] = MakeSubtypeTable(MediaTypes::Multipart, MultipartSubtypes);
    subtypes[MediaTypes::Message] = MakeSubtypeTable(MediaTypes::Message, MessageSubtypes);
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

}  // namespace

std::uint32_t MediaTypeFromName(ConstData lowerName) noexcept { return GetTables().types.Find(lowerName); }

std::uint32_t MediaSubtypeFromName(std::uint32_t mediaType, ConstData lowerName) noexcept {
  if (mediaType >= MediaTypes::OtherType) return MediaTypes::Unknown;
  return GetTables().subtypes[mediaType].Find(lowerName);
}
