#include "Shared/Store/Queries/ClientQuery.h"

#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/JSON/ParseJSON.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string JSON(const ClientQuery& query) {
  UStringBuilder<UTF8> out;
  JSONWriter writer(out);
  writer.StartDocument();
  query.WriteJSON(writer);
  writer.EndDocument();
  return out.Text().Ref().ToStdString();
}

ClientQuery Read(const std::string& text) { return ClientQuery::ReadJSON(ParseJSONText(UTF8Ref(text))); }

}  // namespace

TEST(ClientQueryTest, WritesItsMembersInOrder) {
  ClientQuery query;
  query.queryID = 4294967295u;
  query.operatorID = 7;
  query.queryBody = AutoUString<UTF8>(UTF8Ref("names of \"drives\""));
  EXPECT_EQ(JSON(query), R"({"queryId":4294967295,"operatorId":7,"queryBody":"names of \"drives\""})");
  query.targetIDs = std::vector<std::uint32_t>{3, 1};
  EXPECT_EQ(JSON(query),
            R"({"queryId":4294967295,"operatorId":7,"targetIds":[3,1],"queryBody":"names of \"drives\""})");
}

TEST(ClientQueryTest, ReadsBackWithATargetListAlwaysPresent) {
  const ClientQuery withTargets = Read(R"({"queryBody":"b","targetIds":[1,4294967297,-1],"operatorId":2,"queryId":9})");
  EXPECT_EQ(withTargets.queryID, 9u);
  EXPECT_EQ(withTargets.operatorID, 2u);
  EXPECT_EQ(withTargets.queryBody.ToStdString(), "b");
  // Elements are cut to their low 32 bits.
  EXPECT_EQ(withTargets.targetIDs, (std::vector<std::uint32_t>{1, 1, 4294967295u}));

  const ClientQuery without = Read(R"({"queryId":1,"operatorId":0,"queryBody":""})");
  ASSERT_TRUE(without.targetIDs.has_value());
  EXPECT_TRUE(without.targetIDs->empty());
  EXPECT_EQ(JSON(without), R"({"queryId":1,"operatorId":0,"targetIds":[],"queryBody":""})");
}

TEST(ClientQueryTest, ReadRefusesMalformedDocuments) {
  EXPECT_THROW(Read(R"({"operatorId":0,"queryBody":""})"), NoSuchJSONValue);
  EXPECT_THROW(Read(R"({"queryId":1,"queryBody":""})"), NoSuchJSONValue);
  EXPECT_THROW(Read(R"({"queryId":1,"operatorId":0})"), NoSuchJSONValue);
  EXPECT_THROW(Read(R"([1])"), JSONTypeMismatch);
  EXPECT_THROW(Read(R"({"queryId":"1","operatorId":0,"queryBody":""})"), JSONTypeMismatch);
  EXPECT_THROW(Read(R"({"queryId":1,"operatorId":0,"queryBody":"","targetIds":{}})"), JSONTypeMismatch);
  EXPECT_THROW(Read(R"({"queryId":1,"operatorId":0,"queryBody":"","targetIds":["a"]})"), JSONTypeMismatch);
  EXPECT_THROW(Read(R"({"queryId":1,"operatorId":0,"queryBody":7})"), JSONTypeMismatch);
  EXPECT_THROW(Read(R"({"queryId":4294967296,"operatorId":0,"queryBody":""})"), NumeralTooLarge);
}
