// Escaping of outside text (a user name, say) for the two places where the
// directory protocol gives characters a meaning: search filters and the
// attribute values of a distinguished name. Every name put into a filter or
// a DN goes through one of these; nothing else makes them safe.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

// "*", "(", ")", "\", the zero byte and "/" each become "\" and two
// lower-case hexadecimal digits ("\2a", "\28", "\29", "\5c", "\00", "\2f");
// every other byte is copied.
AutoUString<UTF8> EscapeLDAPFilterValue(UTF8Ref text);

// An attribute value of a DN ("cn={value},ou=..."): '"', "+", ",", ";", "<",
// "=", ">" and "\" get a "\" before them, as do a "#" or blank at the start
// and a blank at the end; the zero byte becomes "\00". Every other byte,
// UTF-8 beyond ASCII included, is copied.
AutoUString<UTF8> EscapeLDAPDNValue(UTF8Ref text);
