// Rewrites the server's known password settings in their protected form when
// start-up finds them in the clear. Readers of these settings open protected
// values themselves; no value is ever logged. Run once at start-up, before the
// plug-ins that read them are registered.
#pragma once

#include "Shared/Portable/Settings/ConfigurationLocation.h"
#include "Shared/Portable/Text/UStringRef.h"

// One setting: an empty or absent value and one already protected are left
// alone. ConfigurationStringWriteError when the new form cannot be stored;
// textobfuscator::LegacyObfuscationException never arises here, since a
// value in any protected form is left as it is.
void ProtectPasswordSetting(ConfigurationScope scope, UTF8Ref app, UTF8Ref mod, UTF8Ref var);

// The six password settings of the server, in order: the database login's,
// the report loader's replication password, the parent relay proxy's, the
// manual key exchange's, the relay diagnostics page's and the report mail
// server's. A failed write ends the pass; those treated before keep their
// protected form.
void ProtectStoredPasswordSettings();
