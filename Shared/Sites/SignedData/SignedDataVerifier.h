// Checks the protected columns of a row read back from the database against
// the row's signed list of column digests, so that a row changed behind the
// server's back is refused. The digest of a value is the SHA-256 digest of
// its binary form in lower-case hexadecimal; add the digest of every
// protected value read, then call Verify.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <map>
#include <string>

// "SignedDataVerificationFailure in data type '{t}' object '{r}' attribute
// '{c}'", with "unknown" for a field without a name.
class SignedDataVerificationFailure : public ExceptionPL {
public:
  SignedDataVerificationFailure(const std::string& dataType, const std::string& object, const std::string& attribute);
};

// A text as its byte length (32-bit little-endian) and its bytes.
std::string SerializeSizedText(UTF8Ref text);
// Microseconds since 1970 UTC (64-bit little-endian), then the zone offset
// (32-bit): the same instant in another zone has another digest.
std::string SerializeDateTime(const DateTime& value);

class SignedDataVerifier {
public:
  using DigestMap = std::map<std::uint32_t, std::string>;

  // `verify` false (the server's signing setting) makes Verify accept
  // everything. The stored digests are the row's signed ones by field number.
  SignedDataVerifier(bool verify, DigestMap storedDigests, std::string dataType, std::string object,
                     std::map<std::uint32_t, std::string> attributeNames);

  // Each replaces an earlier digest of the same field number.
  SignedDataVerifier& AddTextField(UTF8Ref text, std::uint32_t field);
  SignedDataVerifier& AddDateTimeField(const DateTime& value, std::uint32_t field);

  // SignedDataVerificationFailure for the first added field, by number, whose
  // digest is not the stored one.
  void Verify() const;

  const DigestMap& ComputedDigests() const noexcept { return computed_; }

private:
  bool verify_;
  DigestMap stored_;
  DigestMap computed_;
  std::string dataType_;
  std::string object_;
  std::map<std::uint32_t, std::string> attributeNames_;
};
