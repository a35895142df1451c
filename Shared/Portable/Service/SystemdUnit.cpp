#include "Shared/Portable/Service/SystemdUnit.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CharacterClass Characters(const CharacterClass& base, std::string_view more) noexcept {
  CharacterClass result = base;
  for (const char c : more) result.Add(static_cast<unsigned char>(c));
  return result;
}

bool AllIn(std::string_view text, const CharacterClass& allowed) noexcept {
  for (const char c : text) {
    if (!allowed.Contains(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

void RefuseControlCharacters(UTF8Ref value, const char* what) {
  for (const char c : value.View()) {
    if (ControlCharacterSet().Contains(static_cast<unsigned char>(c)))
      throw ImproperSystemdUnitValue((std::string(what) + " holds a control character.").c_str());
  }
}

// "%" starts a specifier anywhere in a unit file.
std::string EscapeSpecifiers(UTF8Ref value) {
  std::string result;
  for (const char c : value.View()) {
    if (c == '%') result += '%';
    result += c;
  }
  return result;
}

// ExecStart's first word in double quotes, so blanks stay inside it; "$"
// would expand a variable, "%" a specifier, and "\" and '"' escape or end the
// quoting.
std::string QuoteCommand(UTF8Ref programPath) {
  std::string result = "\"";
  for (const char c : programPath.View()) {
    if (c == '\\' || c == '"') result += '\\';
    if (c == '$' || c == '%') result += c;
    result += c;
  }
  return result + '"';
}

// A file made under a temporary name: closed, and that name removed, when the
// scope ends.
class TemporaryFile {
public:
  explicit TemporaryFile(std::string pathTemplate) : path_(std::move(pathTemplate)), fd_(::mkstemp(path_.data())) {
    if (!fd_.IsOpen()) ThrowLastWindowsError();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    fd_.Reset();
    ::unlink(path_.c_str());
  }

  int Descriptor() const noexcept { return fd_.Get(); }
  const std::string& Path() const noexcept { return path_; }

private:
  std::string path_;
  OwnedDescriptor fd_;
};

void WriteAll(int fd, std::string_view rest) {
  while (!rest.empty()) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowLastWindowsError();
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

std::string SystemdUnitName(UTF8Ref serviceName) {
  static const CharacterClass allowed = Characters(AsciiAlphanumericSet(), ":_.-");
  if (serviceName.Empty() || !AllIn(serviceName.View(), allowed))
    throw ImproperServiceName(("\"" + serviceName.ToStdString() + "\" cannot name a systemd unit.").c_str());
  return serviceName.ToStdString() + ".service";
}

bool IsPlainAccountName(UTF8Ref account) noexcept {
  static const CharacterClass allowed = Characters(AsciiAlphanumericSet(), "_.-");
  std::string_view name = account.View();
  if (!name.empty() && name.back() == '$') name.remove_suffix(1);
  return !name.empty() && name.size() <= 32 && name.front() != '-' && AllIn(name, allowed);
}

std::string MakeSystemdUnitText(UTF8Ref displayName, UTF8Ref programPath, UTF8Ref account) {
  RefuseControlCharacters(displayName, "The display name");
  RefuseControlCharacters(programPath, "The program path");
  if (!account.Empty() && !IsPlainAccountName(account))
    throw ImproperServiceAccount(("\"" + account.ToStdString() + "\" is not a user name.").c_str());

  std::string text = "[Unit]\nDescription=" + EscapeSpecifiers(displayName) + "\n\n";
  text += "[Service]\nType=simple\nExecStart=" + QuoteCommand(programPath) + "\n";
  if (!account.Empty()) text += "User=" + account.ToStdString() + "\n";
  // The program's exit status after a clean stop.
  text += "SuccessExitStatus=1\n\n";
  text += "[Install]\nWantedBy=multi-user.target\n";
  return text;
}

void WriteNewSystemdUnitFile(const std::string& path, const std::string& text) {
  const TemporaryFile file(path + ".XXXXXX");
  WriteAll(file.Descriptor(), text);
  ThrowLastWindowsErrorIfFalse(::fchmod(file.Descriptor(), 0644) == 0);
  ThrowLastWindowsErrorIfFalse(::fsync(file.Descriptor()) == 0);
  // A second name for the finished file; unlike rename, link never replaces.
  if (::link(file.Path().c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) throw SystemdUnitExists((path + " exists already.").c_str());
    ThrowLastWindowsError();
  }
}
