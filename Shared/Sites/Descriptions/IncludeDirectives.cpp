#include "Shared/Sites/Descriptions/IncludeDirectives.h"

#include "Shared/Portable/Files/FileLocation.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view DirectiveOpening = "<!--#include file=\"";
constexpr std::string_view DirectiveClosing = "\"-->";

[[noreturn]] void Refuse(std::string_view reason, std::string_view name) {
  const std::string text = std::string(reason) + ": \"" + std::string(name) + "\"";
  throw IncludeDirectiveRefused(UTF8Ref(text));
}

// A relative name of plain elements: "\" counts as a separator, as the
// folders of content authors on other systems write it.
std::filesystem::path RelativeName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) Refuse("Include file name is not valid", name);
  std::string normalised(name);
  for (char& c : normalised)
    if (c == '\\') c = '/';
  if (normalised.front() == '/') Refuse("Include file name is absolute", name);
  const std::filesystem::path relative(normalised);
  for (const auto& element : relative)
    if (element == "..") Refuse("Include file name leaves the site folder", name);
  return relative;
}

// Within the folder byte for byte, element by element.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& file) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f)
    if (f == file.end() || *d != *f) return false;
  return f != file.end();
}

class Expansion {
public:
  explicit Expansion(const FileLocation& directory) {
    std::error_code error;
    folder_ = std::filesystem::canonical(directory.GetNativePath(), error);
    if (error) Refuse("Site folder not found", directory.Path().Ref().View());
  }

  void Expand(std::string_view text, std::size_t depth, std::string& out) {
    std::size_t position = 0;
    while (true) {
      const std::size_t start = FindDirective(text, position);
      if (start == std::string_view::npos) break;
      Append(out, text.substr(position, start - position));
      const std::size_t nameStart = start + DirectiveOpening.size();
      const std::size_t nameEnd = text.find('"', nameStart);
      const std::string_view name = text.substr(nameStart, nameEnd - nameStart);
      if (depth >= MaximumIncludeDepth) Refuse("Include files nest too deep", name);
      Expand(ReadIncluded(name), depth + 1, out);
      position = nameEnd + DirectiveClosing.size();
    }
    Append(out, text.substr(position));
  }

private:
  // The first complete directive at or after the position.
  static std::size_t FindDirective(std::string_view text, std::size_t from) {
    while (true) {
      const std::size_t start = text.find(DirectiveOpening, from);
      if (start == std::string_view::npos) return start;
      const std::size_t quote = text.find('"', start + DirectiveOpening.size());
      if (quote == std::string_view::npos) return std::string_view::npos;
      if (text.substr(quote, DirectiveClosing.size()) == DirectiveClosing) return start;
      from = start + 1;
    }
  }

  void Append(std::string& out, std::string_view piece) const {
    if (piece.size() > MaximumExpandedSize - out.size()) Refuse("Included files are too large", "");
    out.append(piece);
  }

  std::string ReadIncluded(std::string_view name) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(folder_ / RelativeName(name), error);
    if (error) Refuse("Include file not found", name);
    if (!IsInside(folder_, file)) Refuse("Include file name leaves the site folder", name);
    if (!std::filesystem::is_regular_file(file, error) || error) Refuse("Include file is not a file", name);
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MaximumExpandedSize) Refuse("Include file is too large", name);
    std::ifstream stream(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) Refuse("Include file cannot be read", name);
    return bytes;
  }

  std::filesystem::path folder_;
};

}  // namespace

std::string ExpandIncludeDirectives(ConstData text, const FileLocation& directory) {
  const std::string_view view = text.View();
  if (view.find(DirectiveOpening) == std::string_view::npos) return std::string(view);
  Expansion expansion(directory);
  std::string out;
  expansion.Expand(view, 0, out);
  return out;
}
