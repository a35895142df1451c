// Site archive extraction, raw and compressed, from a file into a fresh
// folder of the private temporary folder, with the limits used for archives
// from outside. Nothing may be written outside that folder.
#include "Shared/Portable/Archives/ExtractArchive.h"
#include "fuzz/FuzzSupport.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFolder::WriteFile("archive", data, size);
  FuzzFolder::FreshSubfolder("out");
  try {
    ExtractArchive(FuzzFolder::Location("archive"), FuzzFolder::Location("out"), 1 << 22, 256);
  } catch (const std::exception&) {
    // FormatError, NoMoreData, the limits, refused names.
  }
  return 0;
}
