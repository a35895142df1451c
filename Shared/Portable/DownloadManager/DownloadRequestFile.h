// The file that lists an action's downloads: a first line "+" (register the
// downloads) or "-" (only forget earlier ones), the action ID, then for each
// download, numbered from 1 in file order, its URL, an optional line "size:"
// with the size or "null", and its hash as "algorithm:hex" or "sha1:null".
// Lines end in CR LF when written; CR, LF and CR LF are read, and empty lines
// at the end are ignored.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Lines/LineListMaker.h"

#include <cstdint>
#include <string>
#include <vector>

class FileLocation;

// The file does not have the form above, or a target list cannot be written
// in it.
class InvalidDownloadRequestFile : public DebuggableException {};

struct DownloadRequestFile {
  bool isAddRequest = false;
  std::uint32_t actionID = 0;
  std::vector<DownloadRequestTarget> targets;
};

// Collects the lines of a request file and parses them at End, into the file
// record it is bound to. Number and hash faults raise the parsers' errors,
// every other fault InvalidDownloadRequestFile.
class DownloadRequestFileMaker : public LineReceiver {
public:
  explicit DownloadRequestFileMaker(DownloadRequestFile& file) noexcept : file_(file) {}

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  void Parse();

  DownloadRequestFile& file_;
  LineListMaker::LineList lines_;
  LineListMaker lineList_;
};

DownloadRequestFile ParseDownloadRequestFile(const FileLocation& location);
// An add request ("+") for the action; the targets must be indexed downloads
// numbered 1, 2, 3 ... in order, else InvalidDownloadRequestFile. Each is
// written with its first hash; sizes are not written.
std::string MakeDownloadRequestFile(std::uint32_t actionID, const std::vector<DownloadRequestTarget>& targets);
