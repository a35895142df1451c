// The display texts of the action states, kept in ACTIONSTATESTRINGS. Creating
// or upgrading a database replaces the table's rows with these, so a view
// that joins action results to their texts always finds every known state.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class DatabaseConnection;

struct ActionStateString {
  std::int32_t state;
  std::string_view text;
};

// States 0 to 37 (13 is unused) and the error states -1 to -17.
std::span<const ActionStateString> ActionStateStrings();

// Deletes every row of ACTIONSTATESTRINGS and inserts ActionStateStrings(),
// in one transaction.
void InsertActionStateStrings(DatabaseConnection& connection);
