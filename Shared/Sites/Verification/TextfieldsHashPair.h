// The two digests of a stored content object's fields that bind the row to
// its signed form: every value transcoded into the content character set, and
// the XML-valued fields as stored. Signed content may state either.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

struct TextfieldsHashPair {
  // XML-valued fields hashed as stored, all others transcoded.
  OpenSSLHashValue rawXMLFields;
  // Every value transcoded.
  OpenSSLHashValue transcodedFields;
};
