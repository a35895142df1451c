#include "Shared/Portable/Auth/PrincipalName.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <netdb.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

namespace {

AutoUString<UTF8> FullyQualifiedHostName() {
  char hostName[HOST_NAME_MAX + 1] = {};
  ThrowLastWindowsErrorIfFalse(gethostname(hostName, sizeof hostName - 1) == 0);
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  hints.ai_family = AF_UNSPEC;
  addrinfo* found = nullptr;
  if (getaddrinfo(hostName, nullptr, &hints, &found) == 0) {
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
    if (found->ai_canonname != nullptr && found->ai_canonname[0] != '\0')
      return AutoUString<UTF8>(UTF8Ref(std::string_view(found->ai_canonname)));
  }
  return AutoUString<UTF8>(UTF8Ref(std::string_view(hostName)));
}

}  // namespace

PrincipalName PrincipalName::ForThisComputer() {
  PrincipalName name;
  name.serviceClass.emplace(UTF8Ref(ServerPrincipalClass));
  name.host.emplace(FullyQualifiedHostName());
  return name;
}

std::optional<AutoUString<UTF8>> PrincipalName::ToText() const {
  if (!serviceClass || !host) return std::nullopt;
  AutoUString<UTF8> text(serviceClass->Ref());
  text.Append('/');
  text.Append(host->Ref());
  if (port) {
    text.Append(':');
    text.Append(FormatDecimalU32(*port, 1).Ref());
  }
  if (serviceName) {
    text.Append('/');
    text.Append(serviceName->Ref());
  }
  return text;
}

AutoUString<UTF8> PrincipalName::ToTextChecked() const {
  std::optional<AutoUString<UTF8>> text = ToText();
  if (!text) throw PrincipalNameError();
  return std::move(*text);
}
