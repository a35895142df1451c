// Owners of what the directory client library allocates: result messages,
// attribute cursors, value arrays and texts. Each frees its object with the
// library's own function on every path; an empty owner frees nothing.
#pragma once

#include <memory>

struct ldapmsg;
struct berelement;
struct berval;

struct LDAPMessageFree {
  void operator()(ldapmsg* message) const noexcept;  // ldap_msgfree
};
using LDAPMessagePtr = std::unique_ptr<ldapmsg, LDAPMessageFree>;

struct BerElementFree {
  void operator()(berelement* element) const noexcept;  // ber_free, the buffer kept by the message
};
using BerElementPtr = std::unique_ptr<berelement, BerElementFree>;

struct LDAPValuesFree {
  void operator()(berval** values) const noexcept;  // ldap_value_free_len
};
using LDAPValuesPtr = std::unique_ptr<berval*, LDAPValuesFree>;

struct LDAPMemoryFree {
  void operator()(char* text) const noexcept;  // ldap_memfree
};
using LDAPTextPtr = std::unique_ptr<char, LDAPMemoryFree>;
