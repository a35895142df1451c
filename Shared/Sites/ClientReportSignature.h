// The check of a signed client message (a report or an upload index) before
// the server accepts it, and the site's list of revoked client certificates.
// A refusal is an ExceptionPL whose text ends in "Discarding message from
// computer <id>"; the caller decides what becomes of the message.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Sites/ClientCertificates.h"

#include <cstdint>

class FileLocation;
class PKCS7Verification;
class STDFileList;

// Accepts the message or raises. While the deployment still supports clients
// older than 9.0 (`minimumClientLevel` from the masthead is lower), a message
// of a computer without a certificate row is accepted unchecked as long as
// "sha1" is an allowed signature digest. Otherwise its first verified signer
// must chain to `trusted` (expired or not yet valid certificates pass), name
// the claimed computer, and that computer must not be revoked. Both
// tolerances are logged each time they let a message through.
void CheckClientReportSignature(const PKCS7Verification& verification, std::uint32_t computerID,
                                const ComputerIDSet& computersWithCertificates, const ComputerIDSet& revokedComputers,
                                const AutoX509Stack& trusted, UTF8Ref minimumClientLevel);

// Whether a dotted version ("8.2", "9.0.1") is lower than another, compared
// number by number, missing numbers counting as 0. An empty or unreadable
// version is never lower.
bool IsLowerVersion(UTF8Ref version, UTF8Ref than);

// When the list names "ComputersRevoked.crl" and the file is in `directory`,
// hands it to the process's revocation store, which takes it only when a
// certificate of the chains that signed the masthead file issued it. An
// unreadable file counts as an empty list and is logged under "debug".
void LoadRevokedComputersCRL(const STDFileList& list, const FileLocation& directory,
                             const FileLocation& actionSiteMastheadFile);
