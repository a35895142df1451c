// Difference data: a difference stream parsed into commands and applied to a
// fixed old file, as a downloaded difference is.
#include "Shared/Portable/Archives/DifferenceExpander.h"
#include "Shared/Portable/Archives/DifferenceMaker.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/NullSink.h"

#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FileLocation old = [] {
    std::string content;
    for (int i = 0; i < 3000; ++i) content.push_back(static_cast<char>('a' + i % 26));
    FuzzFolder::WriteFile("old", reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    return FuzzFolder::Location("old");
  }();
  try {
    WindowsPlatform::FileReadingPath oldFile(old);
    NullSink output;
    DifferenceExpander expander(oldFile, output);
    DifferenceMaker maker(expander);
    DataReceiver::ReceiveAll(maker, FuzzBytes(data, size));
  } catch (const std::exception&) {
    // IllFormedDifferenceData, NoMoreData for a copy past the old file's end.
  }
  return 0;
}
