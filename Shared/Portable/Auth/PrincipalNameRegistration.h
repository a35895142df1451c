// Makes the server's principal name known for the life of the server. On
// Windows the name is written onto the directory account the service runs
// under; here the service's keys live in a keytab (the default one:
// KRB5_KTNAME or the Kerberos configuration), which an administrator fills,
// so the keytab stands for that account. Registering checks that the keytab
// holds the key of the name this server advertises; unregistering leaves the
// administrator's keys alone. The keytab last registered is remembered in the
// setting "LastOwner" so that a change of keytab is followed at the next start.
#pragma once

#include "Shared/Portable/Auth/Owned.h"
#include "Shared/Portable/Auth/PrincipalName.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

enum DsSpnOperation : std::uint32_t {
  DS_SPN_ADD_SPN_OP = 0,
  DS_SPN_DELETE_SPN_OP = 2,
};

// The keytab could not be opened or read (the Kerberos library's text).
class KeytabUnreadable : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// The keytab holds no key for the principal name this computer advertises.
class PrincipalNameNotInKeytab : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

class FailedRegisterPrincipalName : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

class FailedUnregisterPrincipalName : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Adds or removes the names of a service class for this computer on an
// account: the keytab of that name, or the default keytab when it is empty.
// Adding raises PrincipalNameNotInKeytab (or KeytabUnreadable) unless the
// keytab holds a key for "{class}/{this computer's fully qualified name}" in
// any realm; removing changes nothing and logs that to "debug".
void RegisterServerSpn(DsSpnOperation operation, UTF8Ref serviceClass, UTF8Ref account);

// Unregisters the name from its owner; on success clears "LastOwner", on
// failure keeps it so that the next start removes the name first. A name
// without owner is left alone.
struct DisposeByUnregisterByServiceType {
  void operator()(const PrincipalName& name) const noexcept;
};

using PrincipalNameRegistration = Owned<PrincipalName, DisposeByUnregisterByServiceType>;

// Registers the service class's name on the default keytab and returns the
// registration, whose owner is set once the name is registered. Never raises:
// without a usable keytab it logs to "critical" that Kerberos logon is
// unavailable and returns a registration without owner; other failures are
// logged and the server goes on without the name.
PrincipalNameRegistration RegisterPrincipalName(UTF8Ref serviceClass);
