#include "Shared/Store/ContentType.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <array>
#include <string_view>

namespace {

// Indexed by the kind's value.
constexpr std::array<std::string_view, 5> Names = {"Remedo", "Task", "Baseline", "Analysis", "ComputerGroup"};

}  // namespace

UTF8Ref ContentTypeName(ContentType kind) {
  const auto index = static_cast<std::uint32_t>(kind);
  if (index >= Names.size()) throw UnknownRemedoType();
  return UTF8Ref(Names[index]);
}

std::optional<ContentType> FindContentType(UTF8Ref name) noexcept {
  for (std::uint32_t i = 0; i < Names.size(); ++i)
    if (EqualsIgnoringCase(name, UTF8Ref(Names[i]))) return static_cast<ContentType>(i);
  return std::nullopt;
}

ContentType ParseContentTypeName(UTF8Ref name) {
  const std::optional<ContentType> kind = FindContentType(name);
  if (!kind) throw UnknownRemedoType();
  return *kind;
}
