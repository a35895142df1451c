#include "Shared/Store/ContentField.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  std::string name;
  ContentFieldCode code;
};

TEST(MatchContentFieldName, GivesTheCodeOfEveryKindOfName) {
  const NameCase cases[] = {
      {"Body", 1},
      {"Source", 5},
      {"Remedo Type", 10},
      {"ActionSettings", 30},
      {"Settings", 30},
      {"Parent Relevance", 43},
      {"____EmbeddedActionType", 63},
      {"AnalysisMaxPropertyID", 82},
      {"MIME_X-REMEDO-CVE", 33},
      {"MIME_x-remedo-cve", 33},
      {"mime_X-Remedo-CvE", 33},
      {"MIME_x-remedo-sans", 34},
      {"MIME_x-remedo-modification-time", 36},
      // The name ends at its first NUL byte.
      {std::string("Source\0tail", 11), 5},
      // Exact names keep their case and spelling.
      {"remedo type", 0},
      {"RemedoType", 0},
      {"settings", 0},
      // Neither a prefix nor an extension of a known name matches.
      {"Source ", 0},
      {"ActionDescription ", 0},
      {"Sourc", 0},
      {"MIME_x-remedo-cveX", 0},
      {"MIME-x-remedo-cve", 0},
      {"MIME_x-other", 0},
      {"", 0},
      {"Name", 0},
      {"IsPropertyOverride", 0},
  };
  for (const NameCase& c : cases) EXPECT_EQ(MatchContentFieldName(UTF8Ref(c.name)), c.code) << c.name;
}

TEST(MakeContentField, CopiesTheTextsAndCodesTheName) {
  const ContentField field = MakeContentField("Relevance", 2, "true");
  EXPECT_EQ(field.Code, 44u);
  EXPECT_EQ(field.Number, 2u);
  EXPECT_EQ(field.Name.View(), "Relevance");
  EXPECT_EQ(field.Contents.View(), "true");
}

TEST(IsXMLValuedField, KnowsExactlyTheFiveNames) {
  for (const char* name :
       {"ActionSettings", "BaselineSettings", "ComponentsXML", "GroupSpecificationXML", "SuccessCriteria"})
    EXPECT_TRUE(IsXMLValuedField(UTF8Ref(std::string_view(name)))) << name;
  for (const char* name : {"successcriteria", "Relevance", "Settings", "", "ActionSettingsX", "A", "Z"})
    EXPECT_FALSE(IsXMLValuedField(UTF8Ref(std::string_view(name)))) << name;
}

}  // namespace
