// The systemd unit of an installed service: its name, its text and its file.
// The unit runs the program with no switch, the way a unit of type simple
// expects, and declares the program's exit status for a clean stop (1) a
// success. Values that would change the unit's meaning are refused, not mended.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <string>

// Where units written by an administrator live.
inline constexpr char DefaultSystemdUnitDirectory[] = "/etc/systemd/system";

// A service name that systemd would not take as a unit name.
class ImproperServiceName : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
// An account name that is not a plain user name.
class ImproperServiceAccount : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
// A display name or program path holding a control character (a line break
// would start a directive of its own).
class ImproperSystemdUnitValue : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
// The unit file exists already: the service is installed.
class SystemdUnitExists : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// "{service name}.service". The name is letters, digits and ":_.-" only.
std::string SystemdUnitName(UTF8Ref serviceName);

// Letters, digits, "_", "." and "-", not beginning with "-", optionally ending
// in "$", at most 32 bytes: what useradd accepts, and nothing that systemd
// would read as a specifier or a new line.
bool IsPlainAccountName(UTF8Ref account) noexcept;

// The unit's text. An empty account runs the service as root.
std::string MakeSystemdUnitText(UTF8Ref displayName, UTF8Ref programPath, UTF8Ref account);

// Writes the text as a new file (mode 0644) in one step: the file appears
// whole or not at all, and an existing one is never replaced
// (SystemdUnitExists). Other failures raise Windows::Error.
void WriteNewSystemdUnitFile(const std::string& path, const std::string& text);
