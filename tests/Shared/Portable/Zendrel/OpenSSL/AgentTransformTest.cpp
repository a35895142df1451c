#include "Shared/Portable/Zendrel/OpenSSL/AgentTransform.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AgentTransformTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

std::string Bytes(std::initializer_list<int> head, std::size_t filler = 0) {
  std::string bytes;
  for (int b : head) bytes.push_back(static_cast<char>(b));
  for (std::size_t i = 0; i < filler; ++i) bytes.push_back(static_cast<char>(0x40 + i));
  return bytes;
}

TEST_F(AgentTransformTest, MalformedValuesRaiseTheirMessages) {
  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"", "Invalid agent-transform (incompatible version)"},
      {Bytes({1, 2}), "Invalid agent-transform (incompatible version)"},
      {Bytes({0}), "Invalid agent-transform (type is missing)"},
      {Bytes({0, 2}, 47), "Invalid agent-transform (encryption key size is too short)"},
      {Bytes({0, 2}), "Invalid agent-transform (encryption key size is too short)"},
      {Bytes({0, 3}), "Invalid agent-transform (unknown type)"},
      {Bytes({0, 255}, 48), "Invalid agent-transform (unknown type)"},
  };
  for (const Case& c : cases) {
    try {
      ParseAgentTransform(ConstData(c.bytes));
      ADD_FAILURE() << "no error for " << c.bytes.size() << " bytes";
    } catch (const InvalidSTDFileTransform& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(AgentTransformTest, KindsAndTrailingBytes) {
  EXPECT_EQ(ParseAgentTransform(ConstData(Bytes({0, 1}))), (AgentTransform{AgentTransform::WithoutParameters, {}, {}}));
  EXPECT_EQ(ParseAgentTransform(ConstData(Bytes({0, 0, 7}))), AgentTransform{});

  for (std::size_t extra : {0u, 2u}) {
    const std::string bytes = Bytes({0, 2}, 48 + extra);
    const AgentTransform t = ParseAgentTransform(ConstData(bytes));
    EXPECT_EQ(t.kind, AgentTransform::AES256CBC);
    ASSERT_EQ(t.key.size(), 32u);
    ASSERT_EQ(t.iv.size(), 16u);
    EXPECT_EQ(t.key.front(), 0x40);
    EXPECT_EQ(t.iv.front(), 0x40 + 32);
    EXPECT_EQ(t.iv.back(), 0x40 + 47);
  }
}

TEST_F(AgentTransformTest, WrittenFormReadsBack) {
  AgentTransform t;
  t.kind = AgentTransform::AES256CBC;
  for (int i = 0; i < 32; ++i) t.key.push_back(static_cast<std::uint8_t>(i * 7));
  for (int i = 0; i < 16; ++i) t.iv.push_back(static_cast<std::uint8_t>(255 - i));
  const std::string written = WriteAgentTransform(t);
  EXPECT_EQ(written.size(), 50u);
  EXPECT_EQ(ParseAgentTransform(ConstData(written)), t);
  EXPECT_EQ(WriteAgentTransform(AgentTransform{AgentTransform::WithoutParameters, {}, {}}), Bytes({0, 1}));
}

}  // namespace
