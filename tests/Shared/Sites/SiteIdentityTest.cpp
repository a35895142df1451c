#include "Shared/Sites/SiteIdentity.h"

#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

SiteIdentity Database(std::int32_t id) { return SiteIdentity(DatabaseSiteID{id}); }
SiteIdentity Custom(const char* name) { return SiteIdentity(CustomSiteName(UTF8Ref(std::string_view(name)))); }
SiteIdentity Operator(const char* name) { return SiteIdentity(UserID{AutoUString<UTF8>(UTF8Ref(std::string_view(name)))}); }
SiteIdentity Computer(std::int32_t id) { return SiteIdentity(ComputerID{id}); }

std::string Text(const SiteIdentity& identity) { return SiteIdentityText(identity).Ref().ToStdString(); }

std::string Binary(const SiteIdentity& identity) {
  std::string bytes;
  StringReceiver receiver(bytes);
  receiver.Start();
  WriteSiteIdentity(receiver, identity);
  receiver.End();
  return bytes;
}

std::string JSON(const SiteIdentity& identity) {
  UStringBuilder<UTF8> out;
  JSONWriter writer(out);
  writer.StartDocument();
  WriteSiteIdentityJSON(writer, identity);
  writer.EndDocument();
  return out.Text().Ref().ToStdString();
}

void ReadFrom(const std::string& bytes, SiteIdentity& identity) {
  ConstDataReader reader(UTF8Ref(bytes).AsData());
  ReadSiteIdentity(reader, identity);
}

}  // namespace

TEST(SiteIdentity, KindTestsAndAccessors) {
  EXPECT_TRUE(Database(-1).IsActionSite());
  EXPECT_FALSE(Database(-1).IsExternalSite());
  EXPECT_TRUE(Database(0).IsExternalSite());
  EXPECT_FALSE(Database(0).IsActionSite());

  const SiteIdentity custom = Custom("Test");
  EXPECT_TRUE(custom.IsCustomSite());
  EXPECT_FALSE(custom.IsExternalSite());
  EXPECT_FALSE(custom.IsActionSite());
  EXPECT_THROW(custom.GetDatabaseSiteID(), boost::bad_get);
  EXPECT_EQ(custom.FindUserID(), nullptr);
  EXPECT_EQ(custom.FindComputerID(), nullptr);

  EXPECT_TRUE(Operator("x").IsOperatorSite());
  ASSERT_NE(Operator("x").FindUserID(), nullptr);
  ASSERT_NE(Computer(7).FindComputerID(), nullptr);
  EXPECT_EQ(static_cast<std::int32_t>(Computer(7).GetComputerID()), 7);
}

TEST(SiteIdentity, OrderingByAlternativeThenUnsignedOrCaselessValue) {
  std::set<SiteIdentity, SiteIdentityLess> sites{Computer(7), Operator("x"), Custom("b"), Custom("A"),
                                                 Database(5),  Database(-1)};
  std::vector<std::string> order;
  for (const SiteIdentity& site : sites) order.push_back(Text(site));
  EXPECT_EQ(order, (std::vector<std::string>{"External site id = 5", "Action site id = 4294967295",
                                             "Custom site name = \"A\" with tag\"CustomSite_A",
                                             "Custom site name = \"b\" with tag\"CustomSite_b",
                                             "Operator site user id = x", "MailboxSite computer ID = 7"}));

  // Names that differ only in ASCII case are one key; so are user names.
  sites.insert(Custom("a"));
  sites.insert(Operator("X"));
  EXPECT_EQ(sites.size(), 6u);
}

TEST(SiteIdentity, JSONFormHasOneMemberNamedAfterTheAlternative) {
  EXPECT_EQ(JSON(Database(-1)), "{\"DatabaseSiteID\":4294967295}");
  EXPECT_EQ(JSON(Custom("My Site")), "{\"CustomSiteName\":\"My Site\"}");
  EXPECT_EQ(JSON(Operator("jane")), "{\"UserID\":\"jane\"}");
  EXPECT_EQ(JSON(Computer(12)), "{\"ComputerID\":12}");
}

TEST(SiteIdentity, BinaryFormRoundTripsEveryAlternative) {
  const std::string database = Binary(Database(-2));
  EXPECT_EQ(database, std::string("\x01\x00\x00\x00\xfe\xff\xff\xff", 8));
  const std::string custom = Binary(Custom("A b"));
  EXPECT_EQ(custom, std::string("\x02\x00\x00\x00\x03\x00\x00\x00" "A b"
                                "\x0e\x00\x00\x00" "CustomSite_A_b", 29));

  for (const SiteIdentity& original : {Database(-2), Custom("A b"), Operator("jane"), Computer(99)}) {
    SiteIdentity read;
    ReadFrom(Binary(original), read);
    EXPECT_EQ(Text(read), Text(original));
    EXPECT_EQ(read.Which(), original.Which());
  }
}

TEST(SiteIdentity, ReadingAnUnknownKindKeepsTheValueAndATruncatedOneFails) {
  SiteIdentity identity = Operator("kept");
  {
    const std::string bytes("\x09\x00\x00\x00" "rest", 8);
    ConstDataReader reader(UTF8Ref(bytes).AsData());
    ReadSiteIdentity(reader, identity);
    EXPECT_EQ(Text(identity), "Operator site user id = kept");
    char next[4];
    reader.Read(MutableData(reinterpret_cast<std::uint8_t*>(next), reinterpret_cast<std::uint8_t*>(next) + 4));
    EXPECT_EQ(std::string(next, 4), "rest");
  }
  const std::string custom = Binary(Custom("Abc"));
  EXPECT_THROW(ReadFrom(custom.substr(0, custom.size() - 3), identity), NoMoreData);
  EXPECT_THROW(ReadFrom(std::string("\x03\x00\x00\x00\xff\xff\xff\xff", 8), identity), RequiredValueWouldOverflow);
}

TEST(SiteIdentity, NoSuchSiteIDNamesWhatWasLookedFor) {
  EXPECT_STREQ(NoSuchSiteID(UTF8Ref("http://s/x")).what(), "NoSuchSiteID: http://s/x");
  EXPECT_STREQ(NoSuchSiteID(std::uint64_t{4294967295u}).what(), "NoSuchSiteID: 4294967295");
}
