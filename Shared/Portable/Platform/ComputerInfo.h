// Facts about the machine and its operating system: the computer's name in the
// forms the rest of the system asks for, the system's version, and the answers
// to questions about older Windows generations, which never apply here. The
// version is read once and kept for the life of the process.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// The forms of the computer's name. A machine of ours is no cluster node, so
// each physical form is the same as its plain one.
enum COMPUTER_NAME_FORMAT : std::uint32_t {
  ComputerNameNetBIOS = 0,
  ComputerNameDnsHostname = 1,
  ComputerNameDnsDomain = 2,
  ComputerNameDnsFullyQualified = 3,
  ComputerNamePhysicalNetBIOS = 4,
  ComputerNamePhysicalDnsHostname = 5,
  ComputerNamePhysicalDnsDomain = 6,
  ComputerNamePhysicalDnsFullyQualified = 7,
};

// The computer's name in the form asked for, from the host name the kernel
// holds and, when that has no domain part, the canonical name the resolver
// gives for it (as "hostname -f" finds it). A failure to read the host name
// raises Windows::Error; a form outside the list raises it with EINVAL.
AutoUString<UTF8> ComputerName(COMPUTER_NAME_FORMAT type);

// The rule ComputerName applies. The fully qualified name is the host name
// when it has a dot; else the canonical name (one trailing dot dropped) when
// it is the host name followed by a dot and more, compared without ASCII case;
// else the host name alone. The host-name form is the fully qualified name up
// to its first dot and the domain form what follows that dot (empty when
// none). The NetBIOS form is the host-name form in ASCII capitals, cut to 15
// bytes. Raises Windows::Error (EINVAL) for a form outside the list.
AutoUString<UTF8> ComputerNameFromHostNames(COMPUTER_NAME_FORMAT type, UTF8Ref hostName, UTF8Ref canonicalName);

// A version of the operating system in four parts; all 0 when it could not be
// read.
struct WindowsVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  std::uint32_t revision = 0;
  std::uint32_t partCount = 4;

  friend bool operator==(const WindowsVersion&, const WindowsVersion&) = default;
};

// The version of the running kernel (WindowsVersionFromKernelRelease of its
// release text). Never raises.
WindowsVersion OSVersion() noexcept;

// The leading numbers of a kernel release text, separated by "." or "-", up to
// four of them: "6.1.0-18-amd64" gives 6.1.0.18 (the fourth part is the
// distribution's revision of the kernel), "6.8.12" gives 6.8.12.0. Reading
// stops at the first text that is no number; a number too large for 32 bits
// ends reading as well, leaving that part 0.
WindowsVersion WindowsVersionFromKernelRelease(UTF8Ref release) noexcept;

// Questions whose answer separates Windows generations. Everything the system
// asks of a newer generation is present on every Linux it runs on, so these
// answer true whatever the kernel's own numbers are.
bool IsWindowsVersionAtLeast(std::uint32_t major, std::uint32_t minor) noexcept;
bool IsWindowsVistaOrLater() noexcept;

// Whether a 32-bit program runs on a 64-bit Windows: never here.
bool IsWow64Process() noexcept;
