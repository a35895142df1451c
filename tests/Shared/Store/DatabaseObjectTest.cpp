#include "Shared/Store/DatabaseObject.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace {

std::string Text(UTF8Ref text) { return std::string(text.View()); }

std::vector<ContentField> Parse(const std::string& document) {
  std::vector<ContentField> fields;
  DatabaseObject::ParseFieldsXML(UTF8Ref(document), fields);
  return fields;
}

TEST(DatabaseObjectFields, SetFieldReplacesTheNumberZeroFieldAndNameSetsTheMember) {
  DatabaseObject object;
  object.SetField("Name", "First");
  object.SetField("Name", "Second");
  object.SetField("Relevance", "true");
  ASSERT_EQ(object.Fields.size(), 2u);
  EXPECT_EQ(object.Name.View(), "Second");
  EXPECT_EQ(Text(object.FindField("Name", 0)), "Second");
  EXPECT_EQ(object.Fields[1].Code, 44u);
}

TEST(DatabaseObjectFields, AddFieldNumbersFromOneAndSetFieldKeepsItsOwnNumberZero) {
  DatabaseObject object;
  object.AddField("Parent Relevance", "a");
  object.AddField("Parent Relevance", "b");
  object.SetField("Parent Relevance", "c");
  object.AddField("Parent Relevance", "d");
  ASSERT_EQ(object.Fields.size(), 4u);
  EXPECT_EQ(object.Fields[0].Number, 1u);
  EXPECT_EQ(object.Fields[1].Number, 2u);
  EXPECT_EQ(object.Fields[2].Number, 0u);
  EXPECT_EQ(object.Fields[3].Number, 3u);
  EXPECT_EQ(Text(object.FindField("Parent Relevance", 0)), "c");
  EXPECT_EQ(Text(object.FindField("Parent Relevance", 2)), "b");
  for (const ContentField& field : object.Fields) EXPECT_EQ(field.Code, 43u);
}

TEST(DatabaseObjectFields, FindFieldTellsAbsentFromEmpty) {
  DatabaseObject object;
  object.AppendField("CustomSiteName", "Site", 1);
  object.SetField("Delay", "");
  EXPECT_EQ(object.FindField("CustomSiteName", 0).begin, nullptr);
  EXPECT_EQ(object.FindField("customsitename", 1).begin, nullptr);
  EXPECT_EQ(Text(object.FindField("CustomSiteName", 1)), "Site");
  const UTF8Ref empty = object.FindField("Delay", 0);
  EXPECT_NE(empty.begin, nullptr);
  EXPECT_TRUE(empty.Empty());
  EXPECT_FALSE(object.HasCustomSiteName());
  object.ClearFields();
  EXPECT_TRUE(object.Fields.empty());
}

TEST(DatabaseObjectKinds, FlagsFollowTheFieldsAndColumns) {
  DatabaseObject object;
  object.ContentType = 5;
  EXPECT_FALSE(object.IsProperty());  // no identity yet
  object.ID = 12;
  EXPECT_TRUE(object.IsProperty());
  object.AppendField("IsPropertyOverride", "", 3);
  EXPECT_TRUE(object.HasPropertyOverrideField());
  EXPECT_FALSE(object.IsProperty());
  EXPECT_TRUE(object.IsPropertyOverride());

  for (std::uint32_t type : {0u, 5u, 6u, 7u, 8u, 9u}) {
    DatabaseObject action;
    action.IsRemedo = true;
    action.ContentType = type;
    EXPECT_EQ(action.IsActionObject(), type == 7 || type == 8) << type;
  }

  for (const char* value : {"Yes", "yes", "Yes ", "YES", ""}) {
    DatabaseObject operatorSite;
    operatorSite.SetField("IsOperatorSite", UTF8Ref(std::string_view(value)));
    EXPECT_EQ(operatorSite.IsOperatorSiteObject(), std::string_view(value) == "Yes") << value;
  }
}

TEST(DatabaseObjectKinds, MarkStoppedSetsTheStopMark) {
  DatabaseObject object;
  object.ParentID = 7;
  object.MarkStopped("operator", 1234);
  EXPECT_EQ(object.ParentID, 1u);
  EXPECT_EQ(object.Username.View(), "operator");
  EXPECT_EQ(object.CreationTime, 1234);
}

TEST(DatabaseObjectOwnerSite, TakesCustomSiteThenOperatorThenExternalThenActionSite) {
  DatabaseObject action;
  action.SiteID = -1;
  action.Sitename.Assign(UTF8Ref("ActionSite"));
  action.Username.Assign(UTF8Ref("alice"));
  EXPECT_EQ(Text(action.GetOwnerSiteName()), "ActionSite");

  DatabaseObject external = action;
  external.SiteID = 4;
  external.Sitename.Assign(UTF8Ref("Patches__17"));
  EXPECT_EQ(Text(external.GetOwnerSiteName()), "Patches");
  external.Sitename.Assign(UTF8Ref("Plain"));
  EXPECT_EQ(Text(external.GetOwnerSiteName()), "Plain");
  external.Sitename.Assign(UTF8Ref("Bad__x"));
  EXPECT_THROW(external.GetOwnerSiteName(), NotANumeral);

  DatabaseObject operatorSite = action;
  operatorSite.SetField("IsOperatorSite", "Yes");
  EXPECT_EQ(Text(operatorSite.GetOwnerSiteName()), "alice");

  DatabaseObject custom = operatorSite;
  custom.SetField("CustomSiteName", "");
  EXPECT_EQ(Text(custom.GetOwnerSiteName()), "alice");
  custom.SetField("CustomSiteName", "Test Site");
  EXPECT_EQ(Text(custom.GetOwnerSiteName()), "Test Site");
}

TEST(DatabaseObjectVersionStamp, SpreadsTheVectorsOverFullArrays) {
  DatabaseObject object;
  object.FirstVersion = ManyVersion{1, 2};
  object.LatestVersion.SetCounter(127, 9);
  object.CreationTime = 55;
  const DatabaseObjectVersionStamp stamp = object.GetVersionStamp();
  EXPECT_EQ(stamp.FirstVersion[0], 1u);
  EXPECT_EQ(stamp.FirstVersion[1], 2u);
  EXPECT_EQ(stamp.FirstVersion[2], 0u);
  EXPECT_EQ(stamp.LatestVersion[127], 9u);
  EXPECT_EQ(stamp.CreationTime, 55);
}

TEST(StoredFieldsDocument, IsWrittenByteForByteInItsLayout) {
  std::vector<ContentField> fields;
  fields.push_back(MakeContentField("Relevance", 0, "a < b & \"c\" > d\r\ne"));
  fields.push_back(MakeContentField("Parent Relevance", 12, ""));
  EXPECT_EQ(Text(DatabaseObject::SerializeFieldsXML(fields)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Object>\n"
            "\t<Fields>\n"
            "\t\t<Name>Relevance</Name>\n"
            "\t\t<Number>0</Number>\n"
            "\t\t<Contents>a &lt; b &amp; \"c\" &gt; d&#xd;&#xa;e</Contents>\n"
            "\t</Fields>\n"
            "\t<Fields>\n"
            "\t\t<Name>Parent Relevance</Name>\n"
            "\t\t<Number>12</Number>\n"
            "\t\t<Contents></Contents>\n"
            "\t</Fields>\n"
            "</Object>");
  EXPECT_EQ(Text(DatabaseObject::SerializeFieldsXML({})),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Object></Object>");
}

TEST(StoredFieldsDocument, RoundTripsEveryByteOfNamesAndContents) {
  std::vector<ContentField> fields;
  fields.push_back(MakeContentField("ActionScript", 0, "if a<b && c\r\n\tthen \"x\" ]]> end\r\n"));
  fields.push_back(MakeContentField("MIME_x-remedo-cve", 3, "  leading and trailing  "));
  fields.push_back(MakeContentField("Name & <odd>", 4294967295u, "\xC3\xA9t\xC3\xA9\n\r"));
  fields.push_back(MakeContentField("Delay", 0, ""));
  std::vector<ContentField> read;
  read.push_back(MakeContentField("Kept", 0, "before"));
  DatabaseObject::ParseFieldsXML(DatabaseObject::SerializeFieldsXML(fields), read);
  ASSERT_EQ(read.size(), fields.size() + 1);
  EXPECT_EQ(read[0].Name.View(), "Kept");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(read[i + 1].Name.View(), fields[i].Name.View());
    EXPECT_EQ(read[i + 1].Number, fields[i].Number);
    EXPECT_EQ(read[i + 1].Contents.View(), fields[i].Contents.View());
    EXPECT_EQ(read[i + 1].Code, fields[i].Code);
  }
  EXPECT_EQ(read[1].Code, 27u);
  EXPECT_EQ(read[2].Code, 33u);
}

TEST(StoredFieldsDocument, TakesTheFieldPartsByPosition) {
  const std::vector<ContentField> fields = Parse(
      "<Object><F><A>Relevance</A><B>2</B><C>x</C><D>ignored</D></F>"
      "<F><Contents>Source</Contents><Number></Number><Name>y</Name></F></Object>");
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].Name.View(), "Relevance");
  EXPECT_EQ(fields[0].Number, 2u);
  EXPECT_EQ(fields[0].Contents.View(), "x");
  EXPECT_EQ(fields[1].Name.View(), "Source");
  EXPECT_EQ(fields[1].Code, 5u);
  EXPECT_EQ(fields[1].Number, 0u);
  EXPECT_EQ(fields[1].Contents.View(), "y");
  EXPECT_TRUE(Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Object></Object>").empty());
}

TEST(StoredFieldsDocument, RefusesMalformedDocumentsAndLeavesTheFieldsAsTheyWere) {
  std::vector<ContentField> fields;
  fields.push_back(MakeContentField("Kept", 0, ""));
  EXPECT_THROW(DatabaseObject::ParseFieldsXML("not xml", fields), rapidxml::parse_error);
  EXPECT_THROW(DatabaseObject::ParseFieldsXML("<Object><Fields><Name>a</Name>", fields), rapidxml::parse_error);
  EXPECT_THROW(DatabaseObject::ParseFieldsXML("<?xml version=\"1.0\"?><!-- nothing -->", fields),
               StoredFieldsWithoutRoot);
  EXPECT_THROW(DatabaseObject::ParseFieldsXML("<Object><Fields><Name>a</Name><Number>1</Number><Contents>c"
                                              "</Contents></Fields><Fields><Name>b</Name><Number>2</Number>"
                                              "</Fields></Object>",
                                              fields),
               StoredFieldIncomplete);
  EXPECT_THROW(DatabaseObject::ParseFieldsXML("<Object><Fields><Name>a</Name><Number>1x</Number>"
                                              "<Contents/></Fields></Object>",
                                              fields),
               NotANumeral);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].Name.View(), "Kept");
}

}  // namespace
