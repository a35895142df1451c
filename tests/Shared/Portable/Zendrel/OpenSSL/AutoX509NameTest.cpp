#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <openssl/obj_mac.h>

namespace {

class AutoX509NameTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

TEST_F(AutoX509NameTest, EntriesAreReadBackByNID) {
  AutoX509Name name = NewX509Name();
  AddX509NameEntry(name.get(), NID_organizationName, UTF8Ref("Example Org"), 0);
  AddX509NameEntry(name.get(), NID_commonName, UTF8Ref("first"), 0);
  AddX509NameEntry(name.get(), NID_commonName, UTF8Ref("second"), 0);
  EXPECT_EQ(X509NameEntryText(name.get(), NID_commonName).View(), "first");
  EXPECT_EQ(X509NameEntryText(name.get(), NID_organizationName).View(), "Example Org");
  EXPECT_TRUE(X509NameEntryText(name.get(), NID_countryName).Empty());
  EXPECT_TRUE(X509NameEntryText(nullptr, NID_commonName).Empty());
}

TEST_F(AutoX509NameTest, RefusedEntriesRaise) {
  AutoX509Name name = NewX509Name();
  EXPECT_THROW(AddX509NameEntry(name.get(), NID_undef, UTF8Ref("x"), 0), AddX509_NAME_Entry_Failed);
  // A country is two letters.
  EXPECT_THROW(AddX509NameEntry(name.get(), NID_countryName, UTF8Ref("Nowhere"), 0), AddX509_NAME_Entry_Failed);
  EXPECT_NO_THROW(FreeX509Name(nullptr));
}

}  // namespace
