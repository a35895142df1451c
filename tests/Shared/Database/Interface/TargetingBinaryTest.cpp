#include "Shared/Database/Interface/TargetingBinary.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

std::string Str(UTF8Ref text) { return std::string(text.View()); }

std::string Written(const TargetingFields& targeting) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteTargetingBinary(receiver, targeting);
  return bytes;
}

TargetingFields ReadBack(const std::string& bytes) {
  ConstDataReader reader{ConstData(bytes)};
  TargetingFields targeting;
  ReadTargetingBinary(reader, targeting);
  EXPECT_TRUE(reader.AtEnd());
  return targeting;
}

TEST(TargetingBinaryTest, WritesTheDocumentedBytes) {
  TargetingFields ids;
  ids.SetTargetIDs({7, 2});
  EXPECT_EQ(Written(ids), "\x01\x02\0\0\0\x02\0\0\0\x07\0\0\0"s);

  TargetingFields names;
  names.SetTargetNames({});
  EXPECT_EQ(Written(names), "\x03\0\0\0\0"s);

  TargetingFields relevance;
  relevance.SetCustomRelevance("r");
  EXPECT_EQ(Written(relevance), "\x04\0\0\0\0\x01\0\0\0\0\0\0\0\x01\0\0\0r"s);

  TargetingFields groups;
  ComputerGroupMap map;
  map.emplace(AutoUString<UTF8>(UTF8Ref("g")), AutoUString<UTF8>(UTF8Ref("s")));
  groups.SetTargetGroups(map);
  EXPECT_EQ(Written(groups), "\x06\x01\0\0\0\x01\0\0\0g\x01\0\0\0s"s);
}

TEST(TargetingBinaryTest, EveryShapeReadsBack) {
  TargetingFields ids;
  ids.SetTargetIDs({2, 7});
  EXPECT_EQ(ReadBack(Written(ids)).GetTargetIDs(), (std::vector<std::uint32_t>{2, 7}));

  TargetingFields property;
  property.SetAllComputers();
  EXPECT_TRUE(ReadBack(Written(property)).IsAllComputers());

  TargetingFields names;
  ComputerNameSet set;
  set.insert(AutoUString<UTF8>(UTF8Ref("Beta")));
  set.insert(AutoUString<UTF8>(UTF8Ref("alpha")));
  names.SetTargetNames(set);
  EXPECT_EQ(Str(ReadBack(Written(names)).GetTargetRelevance().Ref()),
            "\"|beta|alpha|\" contains \"|\" & computer name as lowercase & \"|\"");
  EXPECT_EQ(ReadBack(Written(TargetingFields(names))).TargetingMethod(), ByComputerName);

  TargetingFields relevance;
  auto data = std::make_shared<RelevanceTargetingData>();
  data->parentRelevances = {CompressedUTF8String("p")};
  data->customRelevances = {CompressedUTF8String("c1"), CompressedUTF8String("c2")};
  relevance.Install(ByRelevance, data);
  EXPECT_EQ(Str(ReadBack(Written(relevance)).GetTargetRelevance().Ref()), "((p) AND (c1)) AND (c2)");

  TargetingFields groups;
  ComputerGroupMap map;
  map.emplace(AutoUString<UTF8>(UTF8Ref("g1")), AutoUString<UTF8>(UTF8Ref("s1")));
  map.emplace(AutoUString<UTF8>(UTF8Ref("g2")), AutoUString<UTF8>(UTF8Ref("s2")));
  groups.SetTargetGroups(map);
  const TargetingFields groupsBack = ReadBack(Written(groups));
  ASSERT_EQ(groupsBack.TargetingMethod(), ByGroupSet);
  EXPECT_EQ(static_cast<const GroupSetTargetingData*>(groupsBack.GetTargetingData())->groups, map);
}

TEST(TargetingBinaryTest, AutoGroupsCarryTheirWholeDefinition) {
  SearchDefinition definition;
  definition.type = 7;
  definition.joinByIntersection = true;
  SearchComponent component(KindPropertyID, 1, 2, 3, ComparisonEquals, "42");
  component.alternativeKind = KindRelevance;
  component.alternativeComparison = ComparisonIsFalse;
  component.relevance.Assign(UTF8Ref("rel"));
  component.capabilityName.Assign(UTF8Ref("cap"));
  component.propertyName.Assign(UTF8Ref("prop"));
  definition.components.push_back(component);
  definition.domainID = 0x41424344;

  TargetingFields targeting;
  targeting.SetAutoGroup("group", definition);
  const TargetingFields back = ReadBack(Written(targeting));
  ASSERT_EQ(back.TargetingMethod(), ByAutoGroup);
  const SearchDefinition& read = back.GetGroupDefinition();
  EXPECT_EQ(read.type, 7u);
  EXPECT_TRUE(read.joinByIntersection);
  EXPECT_EQ(read.domainID, std::optional<std::uint32_t>(0x41424344));
  ASSERT_EQ(read.components.size(), 1u);
  const SearchComponent& c = read.components[0];
  EXPECT_EQ(std::tie(c.kind, c.siteID, c.analysisID, c.propertyID, c.comparison, c.alternativeKind,
                     c.alternativeComparison, c.searchNumber),
            std::make_tuple(std::int32_t{KindPropertyID}, 1u, 2u, 3u, 2u, std::int32_t{KindRelevance}, 5u, 42u));
  EXPECT_EQ(Str(c.capabilityName.Ref()) + Str(c.propertyName.Ref()) + Str(c.relevance.Ref()), "capproprel");

  // Without a domain identifier the definition ends with the flag byte 1.
  definition.domainID.reset();
  definition.components.clear();
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteSearchDefinitionBinary(receiver, definition);
  EXPECT_EQ(bytes, "\x07\x01\0\0\0\0\x01"s);
}

TEST(TargetingBinaryTest, RefusesUntargetedAndUnknownMethods) {
  EXPECT_THROW(Written(TargetingFields()), RequirementFailure);
  for (const std::string& bytes : {"\x00"s, "\x07"s, "\xff"s}) {
    ConstDataReader reader{ConstData(bytes)};
    TargetingFields targeting;
    EXPECT_THROW(ReadTargetingBinary(reader, targeting), RequirementFailure);
  }
}

TEST(TargetingBinaryTest, ShortOrForgedInputFailsAndLeavesTheTargetAlone) {
  // Counts far beyond the bytes present end in NoMoreData without sizing
  // anything from the count.
  const std::string cases[] = {
      "\x01\xff\xff\xff\xff\x01\0\0\0"s,
      "\x03\xff\xff\xff\x7f"s,
      "\x04\xff\xff\xff\xff"s,
      "\x06\xff\xff\xff\xff\x01\0\0\0g"s,
      "\x05\0\0\0\0\0\0\0\0\x07\x01\xff\xff\xff\xff"s,
      "\x02\0\0\0\0"s,
      "\x01\x02\0\0\0\x02\0\0\0"s,
  };
  for (const std::string& bytes : cases) {
    ConstDataReader reader{ConstData(bytes)};
    TargetingFields targeting;
    targeting.SetTargetIDs({11});
    EXPECT_THROW(ReadTargetingBinary(reader, targeting), NoMoreData) << bytes.size();
    EXPECT_EQ(targeting.GetTargetIDs(), (std::vector<std::uint32_t>{11}));
  }
}

}  // namespace
