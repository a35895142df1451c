#include "Shared/Portable/Platform/ComputerInfo.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <netdb.h>
#include <string>
#include <string_view>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr std::size_t NetBIOSNameLength = 15;

bool IsKnownFormat(COMPUTER_NAME_FORMAT type) noexcept { return type <= ComputerNamePhysicalDnsFullyQualified; }

bool NeedsDomain(COMPUTER_NAME_FORMAT type) noexcept {
  switch (type) {
    case ComputerNameDnsDomain:
    case ComputerNameDnsFullyQualified:
    case ComputerNamePhysicalDnsDomain:
    case ComputerNamePhysicalDnsFullyQualified:
      return true;
    default:
      return false;
  }
}

std::string KernelHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  ThrowLastWindowsErrorIfFalse(::gethostname(name, sizeof name - 1) == 0);
  return name;
}

struct AddressInfoFree {
  void operator()(addrinfo* info) const noexcept { ::freeaddrinfo(info); }
};

// The resolver's canonical name of the host; empty when it has none.
std::string CanonicalNameOf(const std::string& hostName) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (::getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0) return {};
  const std::unique_ptr<addrinfo, AddressInfoFree> owned(found);
  return found->ai_canonname != nullptr ? found->ai_canonname : std::string();
}

std::string_view FullyQualifiedName(std::string_view hostName, std::string_view canonicalName) {
  if (hostName.find('.') != std::string_view::npos) return hostName;
  if (canonicalName.ends_with('.')) canonicalName.remove_suffix(1);
  if (canonicalName.size() > hostName.size() + 1 && canonicalName[hostName.size()] == '.' &&
      EqualsIgnoringCase(UTF8Ref(canonicalName.substr(0, hostName.size())), UTF8Ref(hostName)))
    return canonicalName;
  return hostName;
}

}  // namespace

AutoUString<UTF8> ComputerNameFromHostNames(COMPUTER_NAME_FORMAT type, UTF8Ref hostName, UTF8Ref canonicalName) {
  if (!IsKnownFormat(type)) ThrowWindowsError(Windows::Error(EINVAL));
  const std::string_view fullName = FullyQualifiedName(hostName.View(), canonicalName.View());
  const std::size_t dot = fullName.find('.');
  const std::string_view host = fullName.substr(0, dot);
  const std::string_view domain = dot == std::string_view::npos ? std::string_view() : fullName.substr(dot + 1);
  switch (type) {
    case ComputerNameNetBIOS:
    case ComputerNamePhysicalNetBIOS:
      return AutoUString<UTF8>(UTF8Ref(UpperCasedCopy(host.substr(0, NetBIOSNameLength))));
    case ComputerNameDnsHostname:
    case ComputerNamePhysicalDnsHostname:
      return AutoUString<UTF8>(UTF8Ref(host));
    case ComputerNameDnsDomain:
    case ComputerNamePhysicalDnsDomain:
      return AutoUString<UTF8>(UTF8Ref(domain));
    case ComputerNameDnsFullyQualified:
    case ComputerNamePhysicalDnsFullyQualified:
      return AutoUString<UTF8>(UTF8Ref(fullName));
  }
  ThrowWindowsError(Windows::Error(EINVAL));
}

AutoUString<UTF8> ComputerName(COMPUTER_NAME_FORMAT type) {
  if (!IsKnownFormat(type)) ThrowWindowsError(Windows::Error(EINVAL));
  const std::string hostName = KernelHostName();
  const bool resolve = NeedsDomain(type) && hostName.find('.') == std::string::npos;
  const std::string canonicalName = resolve ? CanonicalNameOf(hostName) : std::string();
  return ComputerNameFromHostNames(type, UTF8Ref(hostName), UTF8Ref(canonicalName));
}

WindowsVersion WindowsVersionFromKernelRelease(UTF8Ref release) noexcept {
  std::uint32_t parts[4] = {};
  std::string_view rest = release.View();
  for (std::uint32_t& part : parts) {
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || TryParseUnsigned32(UTF8Ref(rest.substr(0, digits)), part) != ParseStatus::Parsed) break;
    rest.remove_prefix(digits);
    if (rest.empty() || (rest.front() != '.' && rest.front() != '-')) break;
    rest.remove_prefix(1);
  }
  return WindowsVersion{parts[0], parts[1], parts[2], parts[3]};
}

WindowsVersion OSVersion() noexcept {
  static const WindowsVersion version = [] {
    utsname names{};
    if (::uname(&names) != 0) return WindowsVersion{};
    return WindowsVersionFromKernelRelease(UTF8Ref(std::string_view(names.release)));
  }();
  return version;
}

bool IsWindowsVersionAtLeast(std::uint32_t, std::uint32_t) noexcept { return true; }

bool IsWindowsVistaOrLater() noexcept { return true; }

bool IsWow64Process() noexcept { return false; }
