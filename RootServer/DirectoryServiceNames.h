// Attribute names and filters of the directory service (LDAP). The unique-ID
// attribute is chosen by probing: ObjectGUIDAttribute when the directory
// answers for it, else EntryUUIDAttribute when it answers for that one.
#pragma once

#include <string_view>

inline constexpr std::string_view ObjectGUIDAttribute = "objectGUID";
inline constexpr std::string_view EntryUUIDAttribute = "nerith-entryuuid";
inline constexpr std::string_view DefaultUserNameAttribute = "uid";
inline constexpr std::string_view DefaultUserFilter = "(objectClass=person)";
inline constexpr std::string_view DefaultGroupFilter = "(objectClass=groupOfNames)";
