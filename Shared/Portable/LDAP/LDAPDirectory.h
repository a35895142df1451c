// One configured directory: where its users and groups are found and how it
// is bound, with the defaults of a generic directory for what the
// configuration leaves out. The bind password is a secret: it is never
// logged or shown.
#pragma once

#include "Shared/Portable/Binary/OptionalText.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>

class LDAPConnection;

struct LDAPDirectory {
  // Absent texts take the defaults: user attribute "uid", user filter
  // "(objectClass=person)", group filter "(objectClass=groupOfNames)", an
  // empty unique-identifier attribute.
  LDAPDirectory(std::uint32_t identifier, UTF8Ref name, bool windowsAuthentication, bool connectionOption,
                bool ssl, UTF8Ref baseDN, std::optional<UTF8Ref> userAttribute, std::optional<UTF8Ref> userFilter,
                std::optional<UTF8Ref> groupFilter, std::optional<UTF8Ref> uniqueIDAttribute,
                std::optional<UTF8Ref> bindUser, std::optional<UTF8Ref> bindPassword);

  std::uint32_t identifier;
  CopiedUString<UTF8> name;
  // Binds with Kerberos (GSSAPI) rather than with simple binds.
  bool windowsAuthentication;
  // A connection option the callers that connect decide on.
  bool connectionOption;
  bool ssl;
  CopiedUString<UTF8> baseDN;
  CopiedUString<UTF8> userAttribute;
  CopiedUString<UTF8> userFilter;
  CopiedUString<UTF8> groupFilter;
  // Empty while unknown; see DetectUniqueIDAttribute.
  CopiedUString<UTF8> uniqueIDAttribute;
  OptionalText bindUser;
  OptionalText bindPassword;
};

// An attribute name unfit for a filter: not letters, digits and "-" (with
// ";" options), nor a dotted numeric identifier.
class InvalidLDAPAttributeName : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Whether any entry under the directory's base carries the attribute: a
// subtree search for "(&({attribute}=*))" that stops at the first entry. The
// attribute name must be a valid attribute description; any other text
// raises InvalidLDAPAttributeName rather than reach the filter.
bool LDAPAttributeExists(LDAPConnection& connection, const LDAPDirectory& directory, UTF8Ref attribute);

// Fills in the directory's unique-identifier attribute when it is empty:
// "objectGUID" when the directory has it, else "nerith-entryuuid" when it has
// that, else it stays empty. A directory that names one already is not asked.
void DetectUniqueIDAttribute(LDAPConnection& connection, LDAPDirectory& directory);
