#include "Shared/Portable/LDAP/LDAPOwners.h"

#include <ldap.h>

void LDAPMessageFree::operator()(ldapmsg* message) const noexcept { ldap_msgfree(message); }

void BerElementFree::operator()(berelement* element) const noexcept {
  // The element reads from the message's buffer, which the message frees.
  ber_free(element, 0);
}

void LDAPValuesFree::operator()(berval** values) const noexcept { ldap_value_free_len(values); }

void LDAPMemoryFree::operator()(char* text) const noexcept { ldap_memfree(text); }
