// The signed list of field digests that rows carrying permissions hold in
// their SignedData column: a count, then per field in ascending number the
// number and the digest as sized text, integers little-endian. The column is
// an S/MIME multipart/signed message whose content is that list in Base64;
// read it only through ParseSignedFieldList, which checks who signed it.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <map>
#include <string>

class DataReader;
class DataWriter;
class MastheadLoader;

// Digest text (64 lower-case hexadecimal digits) by field number.
using SignedFieldMap = std::map<std::uint32_t, std::string>;

void WriteSignedFieldList(DataWriter& writer, const SignedFieldMap& fields);
// Replaces the map's content; a repeated number keeps its last digest. A list
// cut short raises NoMoreData (the count allocates nothing ahead of the data).
void ReadSignedFieldList(DataReader& reader, SignedFieldMap& fields);

// The field list of a stored SignedData text. With `verify` set the signature
// must verify and chain to the deployment's masthead under the secure data
// policy (NoAuthorizedSignature and the signed message's failures otherwise);
// without it the signature is not judged and an empty text is an empty list.
SignedFieldMap ParseSignedFieldList(const MastheadLoader& loader, bool verify, UTF8Ref signedData);
