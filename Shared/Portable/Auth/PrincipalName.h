// A service principal name ("Calyth/host.example.com:8080/name") and the
// account that holds its registration. Every part is optional; the text form
// needs the service class and the host. Copies are deep.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>

// A principal name without a service class or host was asked for its text.
class PrincipalNameError : public ExceptionPL {
public:
  PrincipalNameError() : ExceptionPL("PrincipalNameError") {}
};

// The service class under which clients find the server's Kerberos identity.
inline constexpr char ServerPrincipalClass[] = "Calyth";

struct PrincipalName {
  std::optional<AutoUString<UTF8>> serviceClass;
  std::optional<AutoUString<UTF8>> host;
  std::optional<std::uint16_t> port;
  std::optional<AutoUString<UTF8>> serviceName;
  // The keytab that holds the name's keys, once the name is registered.
  std::optional<AutoUString<UTF8>> owner;

  // The server's class and this computer's fully qualified DNS name, as
  // ComputerName(ComputerNameDnsFullyQualified) gives it.
  static PrincipalName ForThisComputer();

  // class "/" host [":" port] ["/" service name]; none without class or host.
  std::optional<AutoUString<UTF8>> ToText() const;
  // ToText, raising PrincipalNameError when there is none.
  AutoUString<UTF8> ToTextChecked() const;
};
