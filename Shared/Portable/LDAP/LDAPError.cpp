#include "Shared/Portable/LDAP/LDAPError.h"

#include <ldap.h>

#include <string>

std::uint32_t LDAPResultCode(int libraryCode) noexcept {
  // The library's own failures run from -1 (server down) downwards in the
  // same order as the classic interface's codes from 0x51 upwards.
  if (libraryCode <= LDAP_SERVER_DOWN && libraryCode >= LDAP_REFERRAL_LIMIT_EXCEEDED)
    return static_cast<std::uint32_t>(0x50 - libraryCode);
  return static_cast<std::uint32_t>(libraryCode);
}

LDAPQRM::LDAPError LDAPErrorOfCode(int libraryCode) {
  return LDAPQRM::LDAPError(UTF8Ref(std::string_view(ldap_err2string(libraryCode))), LDAPResultCode(libraryCode));
}

LDAPQRM::LDAPError LDAPErrorOfCode(int libraryCode, UTF8Ref detail) {
  std::string message = ldap_err2string(libraryCode);
  message += ": ";
  message.append(detail.View());
  return LDAPQRM::LDAPError(UTF8Ref(message), LDAPResultCode(libraryCode));
}

void CheckLDAPResult(int libraryCode) {
  if (libraryCode != LDAP_SUCCESS) throw LDAPErrorOfCode(libraryCode);
}
