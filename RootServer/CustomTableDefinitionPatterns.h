// What the parts of an operator-defined table definition must look like: each
// part must match its pattern as a whole (Perl syntax), and the two clauses
// are recognised by their keywords.
#pragma once

#include <string_view>

// Table and column names.
inline constexpr std::string_view TableNamePattern = "[A-Za-z0-9_]+";
inline constexpr std::string_view ColumnTypePattern = "[A-Za-z0-9 _()]+";
inline constexpr std::string_view ColumnDefaultPattern = "[A-Za-z0-9 _()']+";
// Lists of column names, for keys and indexes.
inline constexpr std::string_view ColumnListPattern = "[A-Za-z0-9_ ,]+";

inline constexpr std::string_view NotNullKeyword = "not null";
inline constexpr std::string_view PrimaryKeyKeyword = "primary key";
