#include "Shared/Sites/Operators/ManagementRights.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::unique_ptr<XMLElement> Parse(std::string_view text) { return ParseXMLDocumentRapid(UTF8Ref(text)); }

std::string Reply(const ManagementRights* rights) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteManagementRightsReply(receiver, rights);
  return bytes;
}

}  // namespace

TEST(ManagementRightsTest, ReadsAssignmentsAndRolesFromXML) {
  const auto document = Parse(
      "<Rights><Computers>"
      "<Assignment><Path>/a</Path><Path>/b</Path><Relevance>true</Relevance></Assignment>"
      "<Assignment><Relevance>false</Relevance></Assignment><Other/>"
      "</Computers><Roles><Role>5</Role><Role>3</Role><Role>5</Role></Roles></Rights>");
  ManagementRights rights;
  ReadManagementRightsAssignmentsXML(document->GetChild("Computers"), "Assignment", rights.computers);
  ReadManagementRightsRolesXML(document->GetChild("Roles"), "Role", rights.roles);
  ASSERT_EQ(rights.computers.size(), 2u);
  EXPECT_EQ(rights.computers[0].first.View(), "/b");
  EXPECT_EQ(rights.computers[0].second.View(), "true");
  EXPECT_EQ(rights.computers[1].first.View(), "");
  EXPECT_EQ(rights.roles, (std::set<std::uint32_t>{3, 5}));

  // Roles given as "5", "3", "5" go out as count 2, then 3, then 5.
  const std::string body = Reply(&rights);
  EXPECT_EQ(body.substr(body.size() - 12), std::string("\x02\0\0\0\x03\0\0\0\x05\0\0\0", 12));
  EXPECT_EQ(body[0], '\0');

  ManagementRights bad;
  EXPECT_THROW(ReadManagementRightsRolesXML(*Parse("<Roles><Role>x</Role></Roles>"), "Role", bad.roles),
               NotANumeral);
  EXPECT_THROW(ReadManagementRightsRolesXML(*Parse("<Roles><Role>4294967296</Role></Roles>"), "Role", bad.roles),
               NumeralTooLarge);
}

TEST(ManagementRightsTest, ReplyOfAnOperatorWithoutRightsIsOneByte) {
  EXPECT_EQ(Reply(nullptr), std::string(1, '\x01'));
  const ManagementRights empty;
  EXPECT_EQ(Reply(&empty), std::string(9, '\0'));
}

TEST(ManagementRightsTest, CopiesOutliveTheirSource) {
  EXPECT_TRUE(CopyManagementRights(nullptr).computers.empty());
  auto source = std::make_unique<ManagementRights>();
  source->computers.emplace_back(AutoUString<UTF8>("/p"), AutoUString<UTF8>("true"));
  source->roles = {7};
  const ManagementRights copy = CopyManagementRights(source.get());
  const auto clone = CloneManagementRights(*source);
  source.reset();
  EXPECT_EQ(copy.computers.at(0).first.View(), "/p");
  EXPECT_EQ(clone->roles, std::set<std::uint32_t>{7});
}
