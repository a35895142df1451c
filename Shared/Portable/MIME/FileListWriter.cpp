#include "Shared/Portable/MIME/FileListWriter.h"

#include "Shared/Portable/Actions/RelevanceCommentStripper.h"
#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/LocalTimeZone.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/MIME/FileListEntryPath.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Net/URLCharacterSets.h"
#include "Shared/Portable/Net/URLEncoder.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

ConstData Bytes(std::string_view text) { return ConstData(text); }

std::string InCharacterSet(UTF8Ref text, const IANANamedTextEncoding& characterSet) {
  const AutoUString<IANANamedTextEncoding> converted =
      TranscodeCharacterSet(characterSet, text, InvalidCharacterAction::Stop);
  return std::string(converted.View());
}

// The URL in the character set: the text between percent escapes is
// converted, each "%" and the two characters after it are kept as they are.
std::string URLInCharacterSet(UTF8Ref url, const IANANamedTextEncoding& characterSet) {
  const std::string_view text = url.View();
  std::string result;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t percent = std::min(text.find('%', position), text.size());
    if (percent > position) result += InCharacterSet(UTF8Ref(text.substr(position, percent - position)), characterSet);
    if (percent == text.size()) break;
    const std::size_t escapeEnd = std::min(percent + 3, text.size());
    result.append(text.substr(percent, escapeEnd - percent));
    position = escapeEnd;
  }
  return result;
}

// "SHA1" for a SHA-1 digest, "HashInfo" with "{name},{hex}" for any other one
// that has an algorithm and a value; the prefix names the agent's digests.
void WriteDigests(MessageReceiver& m, const std::vector<FileListDigest>& digests, std::string_view prefix) {
  const std::string sha1Field = std::string(prefix) + "SHA1";
  const std::string hashInfoField = std::string(prefix) + "HashInfo";
  for (const FileListDigest& digest : digests) {
    if (HashAlgorithmFromMicalg(digest.algorithm) == HashAlgorithms::SHA1) {
      WriteMessageHeader(m, sha1Field.c_str(), UTF8Ref(digest.hex));
    } else if (!digest.algorithm.Empty() && !digest.hex.empty()) {
      WriteMessageHeader(m, hashInfoField.c_str(),
                         FormatUString("{name},{hex}", digest.algorithm, UTF8Ref(digest.hex)).Ref());
    }
  }
}

void WriteVersion(MessageReceiver& m, const char* name, const ManyVersion& version) {
  WriteMessageHeader(m, name, version.ToText().Ref());
}

void WriteEntryFields(MessageReceiver& m, const FileListEntry& entry, const IANANamedTextEncoding& characterSet) {
  const AutoUString<UTF8> listedName = FileListEntryListedName(entry);
  std::string name;
  std::string url;
  try {
    name = InCharacterSet(listedName.Ref(), characterSet);
    url = URLInCharacterSet(entry.url, characterSet);
  } catch (const CharacterSetResult&) {
    if (IsLogCategoryEnabled("critical"))
      LogLine("critical") << "File \"" << listedName << "\" at \"" << entry.url
                          << "\" skipped from generated file list because transcoding to \"" << characterSet.Name()
                          << "\" failed";
    return;
  }

  URLEncoder nameEncoder(URLPrintableSet());
  WriteMessageHeader(m, "Name", Bytes(name), nameEncoder);
  WriteMessageHeader(m, "Type", entry.type.Ref());
  WriteMessageHeader(m, "Size", FormatDecimalU64(entry.size, 1).Ref());
  WriteDigests(m, entry.digests, "");
  if (!url.empty()) WriteMessageHeader(m, "URL", Bytes(url));
  if (!entry.haURLName.Empty()) WriteMessageHeader(m, "HAURLNAME", entry.haURLName.Ref());
  WriteMessageHeader(m, "Modified",
                     FormatDateTimeMicroseconds(entry.modificationTime, GetLocalTimeZoneOffset()).Ref());
  if (!entry.creationVersion.IsZero()) WriteVersion(m, "Creation-versions", entry.creationVersion);
  if (!(entry.modificationVersion == entry.creationVersion))
    WriteVersion(m, "Modification-versions", entry.modificationVersion);

  if (!entry.encryptedData.empty()) {
    Base64Encoder encoder;
    WriteMessageHeader(m, "Encrypted-Data", ConstData(entry.encryptedData.data(), entry.encryptedData.size()),
                       encoder);
  } else if (entry.agentTransform) {
    const FileListAgentTransform& agent = *entry.agentTransform;
    Base64Encoder encoder;
    WriteMessageHeader(m, "Agent-Transform", ConstData(agent.serialisedForm.data(), agent.serialisedForm.size()),
                       encoder);
    WriteMessageHeader(m, "Agent-Size", FormatDecimalU64(agent.size, 1).Ref());
    WriteDigests(m, agent.digests, "Agent-");
  }
}

}  // namespace

FileListWriter::FileListWriter(MessageReceiver& output, const IANANamedTextEncoding& characterSet)
    : output_(&output), characterSet_(characterSet) {}

void FileListWriter::ReceiveHeaders(const FileListHeaderSet& headers) {
  MessageReceiver& m = *output_;
  m.Start(0);
  WriteMessageHeader(m, "MIME-Version", "1.0");
  WriteMessageHeader(m, "Character-Set", characterSet_.Name());
  WriteMessageHeader(m, "Content-Type",
                     {Bytes("multipart/x-directory2; boundary = "), Bytes("\""), Boundary(), Bytes("\"")});
  WriteMessageHeader(m, "Date", FormatDateTime(DateTime::NowLocal()).Ref());
  if (headers.version != 0) WriteMessageHeader(m, "Version", FormatDecimalU32(headers.version, 1).Ref());
  if (!headers.sourceVersion.IsZero()) WriteVersion(m, "Source-versions", headers.sourceVersion);
  // A header set that was read holds the epoch only as the text it came with.
  if (headers.actionSiteEpoch)
    WriteMessageHeader(m, "ActionSiteEpoch", FormatDateTime(*headers.actionSiteEpoch).Ref());
  else if (!headers.actionSiteEpochText.Empty())
    WriteMessageHeader(m, "ActionSiteEpoch", headers.actionSiteEpochText.Ref());
  if (headers.uniqueID != 0) WriteMessageHeader(m, "Unique-ID", FormatDecimalU32(headers.uniqueID, 1).Ref());
  if (!headers.fullSiteURL.Empty()) {
    WriteMessageHeader(m, "FullSiteURL", headers.fullSiteURL.Ref());
    WriteMessageHeader(m, "FullSiteURLSize", FormatDecimalU64(headers.fullSiteURLSize, 1).Ref());
  }
  if (!headers.relevance.Empty())
    WriteMessageHeader(m, "X-Relevant-When", StripRelevanceComments(headers.relevance).Ref());
  if (!headers.siteDiffBaseURL.Empty()) {
    WriteMessageHeader(m, "SiteDiffBaseURL", headers.siteDiffBaseURL.Ref());
    WriteMessageHeader(m, "SiteDiffList", headers.siteDiffList.Ref());
  }
  body_ = &multipartWriter_.SetOutput(m.Body(0));
  body_->Start(0);
}

void FileListWriter::ReceiveEntry(const FileListEntry& entry) {
  LineReceiver& part = body_->Part(0);
  // The part is a message with an empty header section whose body is the
  // entry's own message: its fields, an empty line and an empty body.
  MessageWriter partMessage(part);
  partMessage.Start(0);
  MessageWriter entryMessage(partMessage.Body(0));
  entryMessage.Start(0);
  WriteEntryFields(entryMessage, entry, characterSet_);
  WriteEmptyMessageBody(entryMessage, 0);
  entryMessage.End(0);
  partMessage.End(0);
  body_->EndPart(0);
}

void FileListWriter::End() {
  body_->End(0);
  output_->End(0);
}
