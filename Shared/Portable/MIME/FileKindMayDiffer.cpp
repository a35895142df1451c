#include "Shared/Portable/MIME/FileKindMayDiffer.h"

namespace {
constexpr std::uint32_t UnrecognisedFileKind = 13;
}

bool FileKindMayDiffer(std::uint32_t a, std::uint32_t b) noexcept {
  return a == UnrecognisedFileKind || b == UnrecognisedFileKind || a != b;
}
