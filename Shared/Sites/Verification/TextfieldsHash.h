// The textfields hash: a digest of a stored content object's fields, name and
// ID that the first header line of its signed form states, so an operator's
// signature over the content also binds the database row. The hash is
// computed in two variants (XML-valued fields as stored or transcoded into the
// content character set); a stated digest may match either.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "Shared/Sites/Verification/TextfieldsHashPair.h"

#include <map>
#include <set>
#include <string>

class DatabaseObject;
class LineReceiver;
class Masthead;
class PropagationSite;

// Raised for a missing or wrong textfields hash; declared with the content
// item (ORVRemedo.h), which keeps the pair.
class InvalidTextfieldsHash;
// The stated file hash of a custom site's file is missing or differs.
class InvalidFileHash : public NoAuthorizedSignature {};

// One pair per requested algorithm (library NIDs).
std::map<int, TextfieldsHashPair> ComputeTextfieldsHashes(const DatabaseObject& object,
                                                          const std::set<int>& algorithms);
TextfieldsHashPair ComputeTextfieldsHash(const DatabaseObject& object, int algorithm);

// "x-orv-textfields-hash: {name},{hex}" and a line feed in front of the body,
// which is text in the content character set; the result is in that set too.
AutoUString<IANANamedTextEncoding> PrependTextfieldsHashLine(const TextfieldsHashPair& pair, ConstData body);
// The textfields line, then "x-orv-file-hash: {name},{hex}", then the body.
AutoUString<IANANamedTextEncoding> PrependFileHashLines(const TextfieldsHashPair& pair,
                                                        const OpenSSLHashValue& fileHash, ConstData body);

// Verifies the signature of signed content under the policy of the site that
// holds it and streams the signed entity's lines to the receiver, which sees
// everything before the policy decides: it must keep nothing that outlives a
// failure. Custom sites hold no actions (NoAuthorizedSignature before
// anything is read); mailbox sites are not verified and the receiver gets
// nothing. The verification may hold chain certificates the caller added.
void VerifySignedSiteContent(const AutoUString<IANANamedTextEncoding>& signedText, const PropagationSite& site,
                             const Masthead& masthead, bool isAction, PKCS7Verification& verification,
                             LineReceiver& receiver);

// The signature as above, then the digest stated in a header named in
// headerNames (lower case) against either of the computed pair's; the
// receiver gets the signed entity without those headers. A missing or wrong
// digest is logged to "critical" and raises InvalidTextfieldsHash.
void VerifyTextfieldsHashAndForward(const AutoUString<IANANamedTextEncoding>& signedText,
                                    const std::set<std::string>& headerNames, const TextfieldsHashPair& computed,
                                    const PropagationSite& site, const Masthead& masthead, bool isAction,
                                    PKCS7Verification& verification, LineReceiver& receiver);
// With the header "x-orv-textfields-hash", the content discarded.
void VerifyTextfieldsHash(const AutoUString<IANANamedTextEncoding>& signedText, const TextfieldsHashPair& computed,
                          const PropagationSite& site, const Masthead& masthead, bool isAction,
                          PKCS7Verification& verification);
// The textfields hash as above, then the stated file hash against fileHash
// (InvalidFileHash). Either line may come first.
void VerifyTextfieldsAndFileHash(const AutoUString<IANANamedTextEncoding>& signedText,
                                 const std::set<std::string>& textfieldsHeaderNames, const TextfieldsHashPair& computed,
                                 const std::set<std::string>& fileHeaderNames, const OpenSSLHashValue& fileHash,
                                 const PropagationSite& site, const Masthead& masthead, bool isAction,
                                 PKCS7Verification& verification, LineReceiver& receiver);
