// The two choices start-up takes from the action-site masthead file before the
// database is reached: the FIPS mode the cryptographic library is bound in,
// and the character set of content files. The FIPS flag is read before any
// signature can be checked, so the mode stays unconfirmed until a verified
// masthead agrees with it (FIPSChoiceAwaitsConfirmation).
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

class FileLocation;

// Binds the library in the mode the file asks for: non-FIPS without the file,
// FIPS when its headers cannot be read (both lines logged to "critical"). Then
// logs "OpenSSL Initialized (FIPS Mode)" or "(Non-FIPS Mode)" and the library's
// name and version, and checks the verified file against the choice: a file
// that verifies and asks for the other mode raises MastheadFIPSChoiceMismatch
// (logged); one that does not verify, or no file, leaves the choice
// unconfirmed. The binding's own errors propagate.
void LogCryptoLibraryInitialized(const FileLocation& mastheadFile);

// Logs to "critical" "Using OpenSSL crypto library " with the bound library's
// file name without directory and extension, " - " and its version text.
void LogCryptoLibraryInUse();

// Whether the running FIPS mode was chosen from an unverified or absent
// masthead file and no verified masthead has agreed with it yet.
bool FIPSChoiceAwaitsConfirmation() noexcept;
void SetFIPSChoiceAwaitsConfirmation(bool awaits) noexcept;

// The IANA name of the content character set: the masthead's
// "x-orv-qdx-charset" (verified when the library is bound, else read
// unverified; any failure counts as empty), else the setting
// QdxEncoding/IANAName (defaulting to DeploymentEncoding/IANAName), else the
// legacy code page's name ("US-ASCII" when it has none). Never raises.
AutoUString<UTF8> GetContentCharacterSetName(const FileLocation& mastheadFile);
