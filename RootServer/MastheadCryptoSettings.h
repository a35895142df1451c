// The process-wide cryptographic settings that follow the action-site
// masthead: the FIPS mode (chosen once per process), the hash algorithms
// allowed for downloads and signatures, and the TLS cipher list of the HTTP
// servers. Each applier logs to "critical" only when something changes.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

class MastheadCache;

// Before the library is bound: binds it in the masthead's mode and logs the
// mode and the library. Afterwards the running mode stays: a mode chosen
// from an unverified masthead file that a verified masthead contradicts
// raises MastheadFIPSChoiceMismatch (logged; the server must restart to take
// the verified mode), and any later change only logs "FIPS mode changed,
// restart required." once per process. ORV_FIPS_mode_set_Failed is logged
// and raised.
void ApplyFIPSModeFromMasthead(bool fips);

// The masthead's download and signature algorithm lists replace the allowed
// ones when they differ; an unreadable masthead gives "sha256", "sha1".
void ApplyMastheadHashAlgorithms(MastheadCache& cache);
// The masthead's "x-orv-tls-ciphers" (empty: the default list) replaces the
// current cipher list when it differs.
void ApplyTLSCipherListFromMasthead(MastheadCache& cache);

// "Signature Algorithms: a, b" and "Download Algorithms: a, b".
void LogMastheadCryptoSettings();
// "TLS Cipher List: " and the current list.
void LogTLSCipherList();

// The cipher list the HTTP servers build their TLS contexts from.
AutoUString<UTF8> GetTLSCipherListSetting();
