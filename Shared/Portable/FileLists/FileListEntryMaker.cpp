#include "Shared/Portable/FileLists/FileListEntryMaker.h"

#include "Shared/Portable/Charsets/LocalCodePage.h"
#include "Shared/Portable/FileLists/FileListEntries.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Net/URLPathEditing.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AgentTransform.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <string_view>

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string LowerHex(ConstData bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t* p = bytes.begin; p < bytes.end; ++p) {
    hex.push_back(digits[*p >> 4]);
    hex.push_back(digits[*p & 15]);
  }
  return hex;
}

}  // namespace

FileListEntryMaker::FileListEntryMaker() noexcept { messageMaker_.SetTarget(*this); }

void FileListEntryMaker::Start(std::uint64_t) {
  for (std::string* s : {&url_, &utf8URL_, &name_, &utf8Name_, &type_, &modified_, &haURLName_}) s->clear();
  urlPresent_ = utf8URLPresent_ = namePresent_ = utf8NamePresent_ = false;
  size_ = 0;
  agentSize_ = 0;
  creationVersion_ = ManyVersion();
  modificationVersion_ = ManyVersion();
  digests_.clear();
  agentDigests_.clear();
  for (Slot* slot : {&hash_, &agentSHA1_, &agentTransform_, &encryptedData_}) slot->Clear();
  field_ = Field::None;
}

DataReceiver& FileListEntryMaker::Text(std::string& target, std::size_t capacity, bool& present) {
  present = true;
  return text_.Collect(target, capacity);
}

DataReceiver& FileListEntryMaker::Decode(Slot& slot, DataFilter& filter) {
  slot.present = true;
  filler_.SetBuffer(&slot.fill);
  filler_.SetFilter(&filter);
  return filler_;
}

DataReceiver& FileListEntryMaker::Header(std::uint64_t, ConstData name) {
  const std::string_view n = name.View();
  field_ = Field::None;
  hex_ = HexDecoder();
  base64_ = Base64Decoder();
  if (n == "url") return Text(url_, ValueCapacity, urlPresent_);
  if (n == "utf8url") return Text(utf8URL_, ValueCapacity, utf8URLPresent_);
  if (n == "name") return Text(name_, ValueCapacity, namePresent_);
  if (n == "utf8name") return Text(utf8Name_, ValueCapacity, utf8NamePresent_);
  if (n == "type") return Text(type_, TypeCapacity, ignoredPresence_);
  if (n == "modified") return Text(modified_, ValueCapacity, ignoredPresence_);
  if (n == "haurlname") return Text(haURLName_, ValueCapacity, ignoredPresence_);
  if (n == "size") {
    integer64_.SetTarget(&size_);
    return integer64_;
  }
  if (n == "agent-size") {
    integer64_.SetTarget(&agentSize_);
    return integer64_;
  }
  if (n == "creation-versions") return version_.SetTarget(creationVersion_);
  if (n == "modification-versions") return version_.SetTarget(modificationVersion_);
  if (n == "hash" || n == "sha1") return Decode(hash_, hex_);
  if (n == "agent-sha1") return Decode(agentSHA1_, hex_);
  if (n == "agent-transform") return Decode(agentTransform_, base64_);
  if (n == "encrypted-data") return Decode(encryptedData_, base64_);
  if (n == "hashinfo" || n == "agent-hashinfo") {
    field_ = n == "hashinfo" ? Field::HashInfo : Field::AgentHashInfo;
    growingText_.SetTarget(&hashInfo_);
    return growingText_;
  }
  return GetIgnoreDataReceiver();
}

void FileListEntryMaker::AddHashInfo(const std::string& value, std::vector<FileListDigest>& digests) {
  const std::string_view whole = Trimmed(value);
  const std::size_t comma = whole.find(',');
  if (comma == std::string_view::npos || whole.find(',', comma + 1) != std::string_view::npos) throw BadHashInfo();
  const std::string_view algorithm = Trimmed(whole.substr(0, comma));
  const std::string_view digest = Trimmed(whole.substr(comma + 1));
  const std::string bytes = HexDecodeBytes(UTF8Ref(digest));
  try {
    const OpenSSLHashValue hash{ConstData(bytes), UTF8Ref(algorithm)};
    if (hash.IsSet()) AddDigest(digests, ToFileListDigest(hash));
  } catch (const OpenSSLBadHashValueAlgorithm&) {
    // A digest under an algorithm the system does not know is no use to
    // anyone here; the entry keeps its other digests.
  }
}

void FileListEntryMaker::EndHeader(std::uint64_t) {
  if (field_ == Field::HashInfo) AddHashInfo(hashInfo_, digests_);
  else if (field_ == Field::AgentHashInfo) AddHashInfo(hashInfo_, agentDigests_);
  field_ = Field::None;
}

LineReceiver& FileListEntryMaker::Body(std::uint64_t) { return IgnoreLineReceiver::Instance(); }

void FileListEntryMaker::End(std::uint64_t) {
  Deliver();
}

void FileListEntryMaker::Deliver() {
  if (modificationVersion_.IsZero()) modificationVersion_ = creationVersion_;

  AutoUString<UTF8> url;
  if (utf8URLPresent_) {
    url = AutoUString<UTF8>(UTF8Ref(utf8URL_));
  } else if (urlPresent_) {
    try {
      url = CanonicalizeURLPath(ConvertLocal8BitToUTF8(ConstData(url_)).Ref());
    } catch (const LocalCodePageConversionFailed&) {
      url = AutoUString<UTF8>();
    }
  } else {
    return;
  }
  if (url.Empty() || type_.empty() || name_.empty() || modified_.empty()) return;

  AutoUString<UTF8> name;
  if (utf8NamePresent_) {
    name = AutoUString<UTF8>(UTF8Ref(utf8Name_));
  } else {
    try {
      name = ConvertLocal8BitToUTF8(ConstData(name_));
    } catch (const LocalCodePageConversionFailed&) {
      name = AutoUString<UTF8>();
    }
  }

  // An empty digest is no digest at all.
  if (hash_.fill.Filled().Length() != 0 && !HasSHA1Digest(digests_))
    AddDigest(digests_, FileListDigest{CopiedUString<UTF8>(UTF8Ref("sha1")), LowerHex(hash_.fill.Filled())});

  const std::int64_t modified = ParseDateTime(UTF8Ref(modified_)).MicrosecondsSinceEpoch();
  FileListEntry entry = MakeFileListEntry(UTF8Ref(type_), url.Ref(), name.Ref(), modified, size_, digests_,
                                          creationVersion_, modificationVersion_, UTF8Ref(haURLName_));

  if (!agentTransform_.present) {
    const ConstData data = encryptedData_.fill.Filled();
    entry.encryptedData.assign(data.begin, data.end);
  } else {
    if (agentSHA1_.fill.Filled().Length() != 0 && !HasSHA1Digest(agentDigests_))
      AddDigest(agentDigests_,
                FileListDigest{CopiedUString<UTF8>(UTF8Ref("sha1")), LowerHex(agentSHA1_.fill.Filled())});
    const AgentTransform transform = ParseAgentTransform(agentTransform_.fill.Filled());
    const std::string serialised = WriteAgentTransform(transform);
    entry.agentTransform = FileListAgentTransform{
        std::vector<std::uint8_t>(serialised.begin(), serialised.end()), agentSize_, agentDigests_};
  }
  target_->ReceiveEntry(entry);
}
