#include "Shared/Database/PropertyResultValueSet.h"
#include "Shared/Database/SHA1Base64Text.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PropertyResultValueSetTest, EqualValuesShareOneObject) {
  PropertyResultValueSet set;
  const SharedPropertyResultValue first = InternPropertyResultValue(set, UTF8Ref("abc"), false);
  const SharedPropertyResultValue again = InternPropertyResultValue(set, UTF8Ref("abc"), false);
  const SharedPropertyResultValue failed = InternPropertyResultValue(set, UTF8Ref("abc"), true);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, failed);
  EXPECT_TRUE(failed->IsFailure());
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(first.use_count(), 3);  // the set and the two callers

  // A text that differs only past a zero byte is another value.
  const std::string withZero("ab\0c", 4);
  EXPECT_NE(InternPropertyResultValue(set, UTF8Ref(withZero), false), InternPropertyResultValue(set, UTF8Ref("ab"), false));
}

TEST(PropertyResultValueSetTest, HashIsTimesFivePlusByte) {
  EXPECT_EQ(HashPropertyResultText(UTF8Ref("")), 0u);
  EXPECT_EQ(HashPropertyResultText(UTF8Ref("ab")), 97u * 5 + 98);
  EXPECT_EQ(HashPropertyResultText(UTF8Ref("\xff")), 255u);
}

TEST(SHA1Base64TextTest, DigestWithoutItsPadding) {
  InitializeOpenSSL(false);
  EXPECT_EQ(SHA1Base64Text(ConstData(std::string_view())), "2jmj7l5rSw0yVb/vlWAYkK/YBwk");
  EXPECT_EQ(SHA1Base64Text(ConstData(std::string_view("abc"))), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0");
}

}  // namespace
