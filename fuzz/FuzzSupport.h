// What every fuzz target shares: the input seen as bytes or as text, and one
// private temporary folder per process for the parsers that read files, so no
// target writes anywhere else. Each target defines LLVMFuzzerTestOneInput and
// lets only the failures its parser documents for bad input go by.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline ConstData FuzzBytes(const std::uint8_t* data, std::size_t size) { return ConstData(data, data + size); }

inline UTF8Ref FuzzText(const std::uint8_t* data, std::size_t size) {
  return UTF8Ref::FromData(FuzzBytes(data, size));
}

// The folder is made on first use under $TMPDIR (or /tmp) and removed with
// what it holds when the process exits normally.
class FuzzFolder {
public:
  static const std::string& Path() {
    static FuzzFolder folder;
    return folder.path_;
  }
  static std::string Join(const std::string& name) { return Path() + "/" + name; }
  static FileLocation Location(const std::string& name) { return FileLocation(UTF8Ref(Join(name))); }
  // Writes the bytes to a file of the folder, replacing it; returns its path.
  static std::string WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = Join(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush()) std::abort();
    return path;
  }
  // Empties a subfolder (made when missing) and returns its path.
  static std::string FreshSubfolder(const std::string& name) {
    const std::string path = Join(name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
  }

private:
  FuzzFolder() {
    const char* parent = std::getenv("TMPDIR");
    std::string pattern = (parent != nullptr && *parent != '\0') ? parent : "/tmp";
    pattern += "/hestral-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path_;
};
