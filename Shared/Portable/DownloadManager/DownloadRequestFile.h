// The file an action's URL request brings back: a first line "+" (the action
// has downloads) or "-" (it has none), the action ID, then for each download
// three lines: "sha1:" and the hash, "size:" and the size, the URL. The
// downloads become the action's indexed targets, numbered from 1.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>
#include <vector>

class FileLocation;

// The file does not have the form above.
class InvalidDownloadRequestFile : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

struct DownloadRequestFile {
  bool succeeded = false;
  std::uint32_t actionID = 0;
  std::vector<DownloadRequestTarget> downloads;
};

DownloadRequestFile ParseDownloadRequestFile(std::string_view text);
DownloadRequestFile ReadDownloadRequestFile(const FileLocation& file);
