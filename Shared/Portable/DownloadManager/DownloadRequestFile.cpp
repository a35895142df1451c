#include "Shared/Portable/DownloadManager/DownloadRequestFile.h"

#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

namespace {

constexpr std::string_view SizePrefix = "size:";
constexpr std::string_view NoHash = "sha1:null";
constexpr std::string_view NoSize = "size:null";

// "algorithm:hex" with a known algorithm, or "sha1:null".
void CheckHashLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (line.empty() || colon == std::string_view::npos) throw InvalidDownloadRequestFile();
  if (line != NoHash && HashAlgorithmFromMicalg(UTF8Ref(line.substr(0, colon))) == HashAlgorithms::None)
    throw InvalidDownloadRequestFile();
}

// The hash of a checked hash line; none for "sha1:null".
std::optional<DownloadHashItem> HashOfLine(std::string_view line) {
  if (line == NoHash) return std::nullopt;
  const std::size_t colon = line.find(':');
  const OpenSSLHashValue value =
      OpenSSLHashValue::FromHex(UTF8Ref(line.substr(colon + 1)), UTF8Ref(line.substr(0, colon)));
  return DownloadHashItem{std::string(value.AlgorithmName().View()), value.ToHexStdString()};
}

std::optional<std::uint64_t> ParseSizeLine(std::string_view line) {
  if (line == NoSize) return std::nullopt;
  return ParseUnsigned64(UTF8Ref(line.substr(SizePrefix.size())));
}

}  // namespace

void DownloadRequestFileMaker::Start(std::uint64_t offset) {
  lineList_.SetTarget(&lines_);
  lineList_.Start(offset);
}

void DownloadRequestFileMaker::ReceiveText(ConstData text) { lineList_.ReceiveText(text); }

void DownloadRequestFileMaker::EndLine(LineBreakOffsets lineBreak) { lineList_.EndLine(lineBreak); }

void DownloadRequestFileMaker::End(std::uint64_t offset) {
  lineList_.End(offset);
  Parse();
}

void DownloadRequestFileMaker::Parse() {
  std::vector<std::string_view> lines;
  for (const auto& line : lines_) lines.push_back(line.Ref().View());
  if (lines.size() < 2) throw InvalidDownloadRequestFile();
  if (lines[0] != "+" && lines[0] != "-") throw InvalidDownloadRequestFile();
  file_.isAddRequest = lines[0] == "+";
  file_.actionID = ParseUnsigned32(UTF8Ref(lines[1]));
  file_.targets.clear();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  std::uint32_t index = 1;
  for (std::size_t position = 2; position < lines.size(); ++index) {
    const std::string_view url = lines[position];
    if (position + 1 >= lines.size()) throw InvalidDownloadRequestFile();
    const bool hasSizeLine =
        lines[position + 1].size() >= SizePrefix.size() && lines[position + 1].starts_with(SizePrefix);
    const std::size_t hashLine = hasSizeLine ? position + 2 : position + 1;
    if (hashLine >= lines.size()) throw InvalidDownloadRequestFile();
    CheckHashLine(lines[hashLine]);
    const std::optional<std::uint64_t> size = hasSizeLine ? ParseSizeLine(lines[position + 1]) : std::nullopt;
    file_.targets.push_back(
        MakeIndexedDownloadTarget(file_.actionID, index, std::string(url), HashOfLine(lines[hashLine]), size));
    position = hashLine + 1;
  }
}

DownloadRequestFile ParseDownloadRequestFile(const FileLocation& location) {
  DownloadRequestFile file;
  DownloadRequestFileMaker maker(file);
  LineMaker lines(maker);
  SendFileToReceiver(location, lines);
  return file;
}

std::string MakeDownloadRequestFile(std::uint32_t actionID, const std::vector<DownloadRequestTarget>& targets) {
  std::string text = "+\r\n" + std::to_string(actionID) + "\r\n";
  std::uint32_t position = 1;
  for (const DownloadRequestTarget& target : targets) {
    if (!target.IsIndexed() || *target.index != position++) throw InvalidDownloadRequestFile();
    text += *target.url + "\r\n";
    if (!target.hashes.empty() && !target.hashes.front().value.empty())
      text += target.hashes.front().algorithm + ":" + target.hashes.front().value;
    else
      text += NoHash;
    text += "\r\n";
  }
  return text;
}
