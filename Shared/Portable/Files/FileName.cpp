#include "Shared/Portable/Files/FileName.h"

#include "Shared/Portable/Dates/FileKind.h"

#include <string_view>

namespace {

bool IsForbiddenByte(char c) {
  // Byte 0 is refused with the other control bytes: the system calls would
  // end the name there and reach another file.
  if (static_cast<unsigned char>(c) < 32) return true;
  return std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
}

}  // namespace

FileName::FileName(UTF8Ref text) {
  if (text.Empty() || text.Length() > MaximumLength) return;
  if (text.View() == "." || text.View() == "..") throw IllegalFileNameReserved();
  for (const char c : text.View()) {
    if (IsForbiddenByte(c)) throw IllegalFileName();
  }
  text_.Assign(text);
}

std::uint32_t FileName::Kind() const noexcept {
  const std::string_view text = text_.View();
  const std::size_t dot = text.rfind('.');
  return FileKindOfExtension(UTF8Ref(dot == std::string_view::npos ? text : text.substr(dot)));
}

FileName FileName::WithSuffix(const FileName& name, UTF8Ref suffix) {
  AutoUString<UTF8> text(name.Text());
  text.Append(suffix);
  return FileName(text.Ref());
}
