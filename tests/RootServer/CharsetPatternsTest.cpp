#include "RootServer/CharsetPatterns.h"

#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Zendrel/OpenSSL/CipherListSetting.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(CharsetPatterns, UTF8IsNamedInUpperCaseOnly) {
  struct Case {
    std::string contentType;
    bool hasCharset;
    bool utf8;
  } cases[] = {
      {"application/json; charset=UTF-8", true, true},
      {"application/json;charset = UTF-8 ", true, true},
      {"application/json; charset=\"UTF-8\"", true, true},
      {"application/json; charset=UTF-8; boundary=x", true, true},
      {"application/json; charset=utf-8", true, false},
      {"application/json; Charset=UTF-8", false, false},
      {"application/json; charset=UTF-8x", true, false},
      {"application/json; charset=UTF-16", true, false},
      {"application/json; charset=\"UTF-8", true, false},
      {"application/json", false, false},
      {"application/json charset=UTF-8", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharsetParameterPattern().Matches(UTF8Ref(c.contentType)), c.hasCharset) << c.contentType;
    EXPECT_EQ(UTF8CharsetPattern().Matches(UTF8Ref(c.contentType)), c.utf8) << c.contentType;
  }
}

TEST(CharsetPatterns, EachThreadMatchesWithItsOwnCopy) {
  URegex* here = &UTF8CharsetPattern();
  URegex* there = nullptr;
  bool matched = false;
  std::thread([&] {
    there = &UTF8CharsetPattern();
    matched = there->Matches(UTF8Ref("text/plain; charset=UTF-8"));
  }).join();
  EXPECT_NE(here, there);
  EXPECT_TRUE(matched);
}

TEST(TextConstants, LabelsAndTheirCapacity) {
  EXPECT_EQ(UTF8CharsetLabel().View(), "utf-8");
  EXPECT_EQ(UTF8CharsetLabel().CStr()[5], '\0');
  EXPECT_EQ(DefaultCipherList().View(), "HIGH:!ADH:!AECDH:!kDH:!kECDH:!PSK:!SRP");

  const std::string full(48, 'a');
  EXPECT_EQ(FixedCapacityText<48>::From(UTF8Ref(full)).Length(), 48u);
  EXPECT_THROW(FixedCapacityText<48>::From(UTF8Ref(full + "a")), ConstDataCapacityExceeded);
}

}  // namespace
