// File lists: a file-list file (framed or not, one list or a multipart/mixed
// collection of lists) read through a temporary file and merged.
#include "Shared/Portable/FileLists/ReadFileList.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "fuzz/FuzzSupport.h"

#include <exception>

namespace {

class CountingReceiver : public FileListReceiver {
public:
  void ReceiveEntry(const FileListEntry&) override { ++entries; }
  void ReceiveHeaders(const FileListHeaderSet&) override {}
  void End() override {}
  std::size_t entries = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFolder::WriteFile("list", data, size);
  CountingReceiver receiver;
  try {
    ReadUnsignedFileList(FuzzFolder::Location("list"), receiver);
  } catch (const std::exception&) {
  }
  return 0;
}
