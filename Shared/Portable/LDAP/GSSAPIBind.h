// Kerberos binds over the directory protocol's SASL "GSSAPI" mechanism, done
// with the GSSAPI library itself: a security context for the service
// "ldap@{host}" with mutual authentication, then the server's offer of
// security layers answered with "none" (the connection's own TLS, if any,
// protects the traffic). Every failure raises LDAPQRM::LDAPError; a GSSAPI
// failure is a local error whose text carries GSSAPI's own words.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <string>

struct ldap;

// As the process's default credentials.
void GSSAPIBind(ldap* handle, UTF8Ref host);
// As the principal "{user}@{REALM}" with its password: the realm is the
// domain upper-cased, or the default realm when the domain is empty. The
// characters that structure a principal name ("\", "/", "@") are taken
// literally wherever they occur in the user or the domain.
void GSSAPIBind(ldap* handle, UTF8Ref host, UTF8Ref user, UTF8Ref domain, UTF8Ref password);

// The principal name text that form of GSSAPIBind asks for.
std::string KerberosPrincipalName(UTF8Ref user, UTF8Ref domain);
