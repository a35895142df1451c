#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Numbers/UserLocaleNumbers.h"

#include <string_view>

namespace {

UTF8Ref TextOf(const char* text) noexcept { return text ? UTF8Ref(std::string_view(text)) : UTF8Ref(); }

}  // namespace

UTF8Ref SourceFileNameOf(const char* path) noexcept {
  UTF8Ref name = TextOf(path);
  for (const char* p = name.end; p != name.begin; --p) {
    if (p[-1] == '/' || p[-1] == '\\') {
      name.begin = p;
      break;
    }
  }
  return name;
}

void ThrowRequirementFailure(const char* sourcePath, std::uint32_t line, const char* condition) {
  LogRequirementFailure(sourcePath, line, condition);
  const auto lineText = FormatUnsignedForUserLocale(line);
  const auto message = FormatUString("Requirement failure at {f}: {n} ({s})", SourceFileNameOf(sourcePath),
                                     lineText.Ref(), TextOf(condition));
  throw RequirementFailure(message.Ref());
}
