#include "Shared/Portable/LDAP/LDAPSearchResult.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Codecs/HexEncoder.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/LDAP/LDAPConnection.h"
#include "Shared/Portable/LDAP/LDAPError.h"
#include "Shared/Portable/LDAP/LDAPText.h"

#include <ldap.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

ConstData BytesOf(const berval& value) { return ConstData(value.bv_val, value.bv_len); }

// A name the library answered, or none at the end of the list; a null answer
// while the connection records a failure is that failure.
std::optional<AutoUString<UTF8>> TakeAttributeName(const LDAPConnection& connection, char* name,
                                                   const char* callName) {
  const LDAPTextPtr owned(name);
  if (!owned) {
    const int code = connection.LastLibraryCode();
    if (code != LDAP_SUCCESS) throw LDAPErrorOfCode(code);
    return std::nullopt;
  }
  return LDAPResultText(ConstData(owned.get(), std::strlen(owned.get())), callName);
}

}  // namespace

LDAPAttributeIsNotSet::LDAPAttributeIsNotSet(UTF8Ref name)
    : ExceptionPL(FormatUString("Expected LDAP attribute '{name}' not set.", name).Ref()) {}

LDAPSearchResult::LDAPSearchResult(LDAPConnection& connection, LDAPMessagePtr message) noexcept
    : connection_(&connection), message_(std::move(message)) {}

bool LDAPSearchResult::Next() {
  if (!started_) {
    started_ = true;
    entry_ = ldap_first_entry(connection_->Handle(), message_.get());
  } else if (entry_ != nullptr) {
    entry_ = ldap_next_entry(connection_->Handle(), entry_);
  }
  return entry_ != nullptr;
}

ldapmsg* LDAPSearchResult::CurrentEntry() const {
  ORV_REQUIRE(entry_ != nullptr);
  return entry_;
}

AutoUString<UTF8> LDAPSearchResult::DN() const {
  ldapmsg* entry = CurrentEntry();
  connection_->ClearLastError();
  const LDAPTextPtr dn(ldap_get_dn(connection_->Handle(), entry));
  if (!dn) throw LDAPErrorOfCode(connection_->LastLibraryCode());
  return LDAPResultText(ConstData(dn.get(), std::strlen(dn.get())), "ldap_get_dn");
}

LDAPValuesPtr LDAPSearchResult::FirstValueOf(UTF8Ref attribute) const {
  ldapmsg* entry = CurrentEntry();
  const std::string name = LDAPArgumentText(attribute, "ldap_get_values_len");
  LDAPValuesPtr values(ldap_get_values_len(connection_->Handle(), entry, name.c_str()));
  if (ldap_count_values_len(values.get()) == 0) throw LDAPAttributeIsNotSet(attribute);
  return values;
}

AutoUString<UTF8> LDAPSearchResult::GetString(UTF8Ref attribute) const {
  const LDAPValuesPtr values = FirstValueOf(attribute);
  return LDAPResultText(BytesOf(*values.get()[0]), "ldap_get_values_len");
}

AutoUString<UTF8> LDAPSearchResult::GetBinaryAsHex(UTF8Ref attribute) const {
  const LDAPValuesPtr values = FirstValueOf(attribute);
  return HexEncodeText(BytesOf(*values.get()[0]));
}

bool LDAPSearchResult::HasAttribute(UTF8Ref name) const {
  ldapmsg* entry = CurrentEntry();
  LDAPAttributeCursor cursor;
  for (auto attribute = FirstAttribute(*connection_, entry, cursor); attribute;
       attribute = NextAttribute(*connection_, entry, cursor)) {
    if (EqualsIgnoringCase(attribute->Ref(), name)) return true;
  }
  return false;
}

std::uint32_t LDAPSearchResult::CountEntries() const {
  if (entry_ == nullptr) return 0;
  const int count = ldap_count_entries(connection_->Handle(), message_.get());
  if (count < 0) throw LDAPErrorOfCode(connection_->LastLibraryCode());
  return static_cast<std::uint32_t>(count);
}

std::optional<AutoUString<UTF8>> FirstAttribute(const LDAPConnection& connection, ldapmsg* entry,
                                                LDAPAttributeCursor& cursor) {
  connection.ClearLastError();
  BerElement* element = nullptr;
  char* name = ldap_first_attribute(connection.Handle(), entry, &element);
  cursor.Take(element);
  return TakeAttributeName(connection, name, "ldap_first_attribute");
}

std::optional<AutoUString<UTF8>> NextAttribute(const LDAPConnection& connection, ldapmsg* entry,
                                               LDAPAttributeCursor& cursor) {
  if (!cursor.element_) return std::nullopt;  // the first read found no name
  connection.ClearLastError();
  char* name = ldap_next_attribute(connection.Handle(), entry, cursor.element_.get());
  return TakeAttributeName(connection, name, "ldap_next_attribute");
}
