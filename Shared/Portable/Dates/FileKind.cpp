#include "Shared/Portable/Dates/FileKind.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

namespace {

struct ExtensionKind {
  const char* extension;
  std::uint32_t kind;
};

constexpr ExtensionKind extensionKinds[] = {
    {".qdm", 1}, {".qdg", 2}, {".qdx", 3}, {".htm", 4}, {".html", 4},
    {".txt", 5}, {".log", 6}, {".bkg", 7}, {".dll", 8}, {".dat", 9},
};

constexpr std::uint32_t otherKind = 13;

}  // namespace

std::uint32_t FileKindOfExtension(UTF8Ref extension) noexcept {
  for (const auto& row : extensionKinds)
    if (EqualsIgnoringCase(extension, UTF8Ref(std::string_view(row.extension)))) return row.kind;
  return otherKind;
}
