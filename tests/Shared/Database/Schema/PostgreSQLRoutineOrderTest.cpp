// The PostgreSQL rows of the schema table stand after everything their
// scripts name, so that applying them in order creates each object after
// those it uses; and each name stands once.
#include "Shared/Database/Schema/DatabaseSchemaObjects.h"
#include "Shared/Portable/Ascii/CaseFolding.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {

// The words of a script (letters, digits and underscores), lower-cased.
std::set<std::string> Words(std::string_view script) {
  std::set<std::string> words;
  std::string word;
  for (char c : script) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_') {
      word += c;
    } else if (!word.empty()) {
      words.insert(LowerCasedCopy(word));
      word.clear();
    }
  }
  if (!word.empty()) words.insert(LowerCasedCopy(word));
  return words;
}

TEST(PostgreSQLRoutineOrder, NoScriptNamesAnObjectThatStandsLater) {
  const std::span<const DatabaseSchemaObject> rows = PostgreSQLSchemaObjects();
  std::map<std::string, std::size_t> positions;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string name = LowerCasedCopy(rows[i].name);
    EXPECT_TRUE(positions.emplace(name, i).second) << name << " stands twice";
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const std::string& word : Words(rows[i].script)) {
      const auto named = positions.find(word);
      if (named != positions.end()) {
        EXPECT_LE(named->second, i) << rows[i].name << " names " << word << ", which stands later";
      }
    }
  }
}

}  // namespace
