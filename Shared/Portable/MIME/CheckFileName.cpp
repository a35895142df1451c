#include "Shared/Portable/MIME/CheckFileName.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Files/FileName.h"

#include <string_view>

namespace {
constexpr std::string_view IllegalCharacters = "\"*/:<>?\\|";
}

AutoUString<UTF8> ReplaceIllegalFileNameCharacters(UTF8Ref text, char replacement) {
  AutoUString<UTF8> result(text);
  for (char* p = result.Begin(); p != result.End(); ++p) {
    if (IllegalCharacters.find(*p) != std::string_view::npos) *p = replacement;
  }
  return result;
}

void CheckFileName(UTF8Ref name) {
  if (ReplaceIllegalFileNameCharacters(name, '_').Ref() != name) throw IllegalFileName();
  // Control bytes would reach the file system as they are; NUL would cut the name short.
  for (const char c : name.View()) {
    if (ControlCharacterSet().Contains(static_cast<unsigned char>(c))) throw IllegalFileName();
  }
  const FileName validated(name);  // raises for "." and ".."; empties an overlong name
  if (validated.Text() != name) throw IllegalFileName();
}
