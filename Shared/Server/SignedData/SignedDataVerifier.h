// Checks the protected columns of a row read back from the database against
// the row's signed list of column digests, so that a row changed behind the
// server's back is refused. The stored signature is read and judged when the
// verifier is built; add the digest of every protected value read, then call
// Verify. The digest of a value is the SHA-256 digest of its binary form in
// lower-case hexadecimal.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Server/SignedData/SignedFieldList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CustomSiteName;
class MastheadLoader;
struct UserInfo;

// "SignedDataVerificationFailure in data type '{t}' object '{r}' attribute
// '{c}'".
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
  // `verify` is the server's signing setting: without it the stored text's
  // signature is not judged and Verify accepts everything. The data type and
  // object name the row in the failure; attributeNames[n] names field n, and
  // a field beyond the table is "unknown". Raises what ParseSignedFieldList
  // raises for a stored text that is not signed as it must be.
  SignedDataVerifier(const MastheadLoader& loader, bool verify, UTF8Ref storedSignedData, std::string dataType,
                     std::string object, std::vector<std::string> attributeNames);

  // Each replaces an earlier digest of the same field number.
  SignedDataVerifier& AddTextField(UTF8Ref text, std::uint32_t field);
  SignedDataVerifier& AddDateTimeField(const DateTime& value, std::uint32_t field);
  // One byte, 0 or 1.
  SignedDataVerifier& AddBoolField(bool value, std::uint32_t field);
  // The value's low byte.
  SignedDataVerifier& AddByteField(std::uint32_t value, std::uint32_t field);
  // Four bytes, little-endian.
  SignedDataVerifier& AddIntField(std::int32_t value, std::uint32_t field);
  // One byte, 1 when absent; then the value's four bytes when present.
  SignedDataVerifier& AddOptionalIntField(std::optional<std::int32_t> value, std::uint32_t field);
  // One byte, 1 when absent; then the sized text when present.
  SignedDataVerifier& AddOptionalTextField(std::optional<UTF8Ref> value, std::uint32_t field);
  // The name, then its store name, each as a sized text.
  SignedDataVerifier& AddCustomSiteName(const CustomSiteName& site, std::uint32_t field);
  // The operator record's members in USERINFO order from `first` on; the
  // last-login time (number first + 18) is never signed and is skipped.
  SignedDataVerifier& AddUserFields(const UserInfo& user, std::uint32_t first);

  // SignedDataVerificationFailure for the first added field, by number, whose
  // digest is not the signed one; a field missing from the signed list
  // fails. Signed fields that were not added are not looked at.
  void Verify() const;

  const SignedFieldMap& SignedDigests() const noexcept { return signed_; }
  const SignedFieldMap& ComputedDigests() const noexcept { return computed_; }

private:
  bool verify_;
  SignedFieldMap signed_;
  SignedFieldMap computed_;
  std::string dataType_;
  std::string object_;
  std::vector<std::string> attributeNames_;
};

// The names of the signed fields of a USERINFO row, by field number.
const std::vector<std::string>& UserInfoAttributeNames();
// The number of USERINFO's deleted flag in its signed list, past the
// operator record's own fields.
inline constexpr std::uint32_t UserInfoIsDeletedField = 28;
