#include "Shared/Store/Downloads/DownloadRequestTargetList.h"

#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Store/Downloads/VersionedObjectListReceiver.h"

namespace {

constexpr char LineSeparator[] = "\n";

struct DownloadRequestTargetParser {
  DownloadRequestTarget operator()(UTF8Ref line) const { return ParseDownloadRequestTargetText(line); }
};

struct DownloadRequestTargetProcessor {
  std::vector<DownloadRequestTarget>* targets;
  void operator()(DownloadRequestTarget target) const { targets->push_back(std::move(target)); }
};

void WriteLine(LineReceiver& lines, std::string_view text, std::uint64_t& offset) {
  lines.ReceiveText(ConstData(text));
  offset += text.size();
  lines.EndLine({offset, offset + 1});
  ++offset;
}

}  // namespace

std::vector<DownloadRequestTarget> ParseDownloadRequestTargets(DataReader& reader) {
  std::vector<DownloadRequestTarget> targets;
  VersionedObjectListReceiver<DownloadRequestTargetProcessor, DownloadRequestTargetParser> list(
      DownloadRequestTargetProcessor{&targets}, DownloadRequestTargetParser{});
  LineMaker lines(list);
  DataReader::CopyTo(reader, lines);
  return targets;
}

void WriteDownloadTargetStatusList(const std::vector<DownloadTargetStatus>& statuses, DataReceiver& receiver) {
  LineFlattener lines(ConstData(std::string_view(LineSeparator)), receiver);
  std::uint64_t offset = 0;
  lines.Start(offset);
  WriteLine(lines, "0", offset);
  for (const DownloadTargetStatus& status : statuses) WriteLine(lines, FormatDownloadTargetStatus(status), offset);
  lines.End(offset);
}
