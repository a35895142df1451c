// The database version this server expects: the product word, a blank, then
// major.minor. The version check accepts a database of exactly this major and
// minor number.
#pragma once

#include <string_view>

inline constexpr std::string_view ExpectedDatabaseVersion = "Hestral 9.96";
