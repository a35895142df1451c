// The entries a search found, walked with Next, and the reads of the entry it
// stands on. It stands before the first entry when made and on none after
// the last; the reads need an entry. The connection is not owned.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/LDAP/LDAPOwners.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>

class LDAPConnection;

// An attribute read found no value: "Expected LDAP attribute '{name}' not set."
class LDAPAttributeIsNotSet : public ExceptionPL {
public:
  explicit LDAPAttributeIsNotSet(UTF8Ref name);
};

class LDAPSearchResult {
public:
  LDAPSearchResult(LDAPConnection& connection, LDAPMessagePtr message) noexcept;

  // Steps to the first entry, then to each next one; false once past the
  // last, and from then on.
  bool Next();

  // The DN of the current entry. A failure of the library raises
  // LDAPQRM::LDAPError with the connection's last error code.
  AutoUString<UTF8> DN() const;
  // The first value of the attribute as text. An attribute the entry lacks,
  // or one without values, raises LDAPAttributeIsNotSet.
  AutoUString<UTF8> GetString(UTF8Ref attribute) const;
  // The bytes of the first value as two lower-case hexadecimal digits each;
  // no value raises LDAPAttributeIsNotSet.
  AutoUString<UTF8> GetBinaryAsHex(UTF8Ref attribute) const;
  // Whether the entry carries the attribute, the name compared without
  // regard to ASCII case.
  bool HasAttribute(UTF8Ref name) const;

  // The entries of the whole result while it stands on one; 0 before the
  // first Next and after the last.
  std::uint32_t CountEntries() const;

private:
  ldapmsg* CurrentEntry() const;
  LDAPValuesPtr FirstValueOf(UTF8Ref attribute) const;

  LDAPConnection* connection_;
  LDAPMessagePtr message_;
  ldapmsg* entry_ = nullptr;
  bool started_ = false;
};

// The library's cursor over the attribute names of one entry, held between
// the first and the last name read and freed with it.
class LDAPAttributeCursor {
public:
  void Take(berelement* element) noexcept { element_.reset(element); }

private:
  friend std::optional<AutoUString<UTF8>> NextAttribute(const LDAPConnection&, ldapmsg*, LDAPAttributeCursor&);
  BerElementPtr element_;
};

// The first and each next attribute name of an entry, or none after the last.
// A name the library cannot give while the connection records a failure
// raises LDAPQRM::LDAPError with it.
std::optional<AutoUString<UTF8>> FirstAttribute(const LDAPConnection& connection, ldapmsg* entry,
                                                LDAPAttributeCursor& cursor);
std::optional<AutoUString<UTF8>> NextAttribute(const LDAPConnection& connection, ldapmsg* entry,
                                               LDAPAttributeCursor& cursor);
