#include "Shared/Portable/Auth/PrincipalName.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Platform/ComputerInfo.h"

#include <utility>

PrincipalName PrincipalName::ForThisComputer() {
  PrincipalName name;
  name.serviceClass.emplace(UTF8Ref(ServerPrincipalClass));
  name.host.emplace(ComputerName(ComputerNameDnsFullyQualified));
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
