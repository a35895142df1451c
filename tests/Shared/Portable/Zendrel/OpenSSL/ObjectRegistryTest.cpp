#include "Shared/Portable/Zendrel/OpenSSL/ObjectRegistry.h"

#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ObjectRegistryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  // A registry over a table that records what it is handed.
  std::vector<std::string> added;
  int nextNID = 5000;
  int refuse = 0;
  ObjectRegistry registry{[this](const ObjectDescription& description) {
    if (refuse != 0) return 0;
    added.push_back(description.shortName);
    return nextNID++;
  }};
};

TEST_F(ObjectRegistryTest, EachObjectReachesTheTableOnceUntilForgotten) {
  const int nid = IntendedSiteNID(registry);
  EXPECT_EQ(IntendedSiteNID(registry), nid);
  EXPECT_EQ(added, std::vector<std::string>{"orv intended site"});
  registry.Forget();
  EXPECT_NE(IntendedSiteNID(registry), nid);
  EXPECT_EQ(added.size(), 2U);
}

TEST_F(ObjectRegistryTest, RoleObjectsRegisterTheirParentFirstAndOnce) {
  CustomSiteOwnerNID(registry);
  CustomSiteUserNID(registry);
  EXPECT_EQ(added, (std::vector<std::string>{"orv role", "orv custom site owner", "orv custom site user"}));
}

TEST_F(ObjectRegistryTest, RefusedObjectsAreNotKept) {
  refuse = 1;
  EXPECT_THROW(ActionAuthorizedNID(registry), AddObjectToOpenSSLTablesFailed);
  refuse = 0;
  EXPECT_EQ(ActionAuthorizedNID(registry), 5000);
}

TEST_F(ObjectRegistryTest, TheLibraryKnowsTheSystemObjectsByIdentifier) {
  const struct {
    int (*nid)(ObjectRegistry&);
    const char* oid;
  } objects[] = {
      {&IndirectRevocationListNID, "1.3.6.1.4.1.61823.4"}, {&ActionAuthorizedNID, "1.3.6.1.4.1.61823.5"},
      {&CustomSiteOwnerNID, "1.3.6.1.4.1.61823.6.1"},      {&CustomSiteUserNID, "1.3.6.1.4.1.61823.6.2"},
      {&CRLSupportingCertificatesNID, "1.3.6.1.4.1.61823.7"}, {&IntendedSiteNID, "1.3.6.1.4.1.61823.9"},
  };
  for (const auto& object : objects) {
    const int nid = object.nid(ObjectRegistry::Process());
    EXPECT_NE(nid, 0) << object.oid;
    EXPECT_EQ(Crypto::OBJ_txt2nid(object.oid), nid) << object.oid;
  }
  EXPECT_NE(Crypto::OBJ_txt2nid("1.3.6.1.4.1.61823.6"), 0);
  // A reload of the library forgets the NIDs; the library's table still knows them.
  const int before = IntendedSiteNID();
  ObjectRegistry::Clear();
  EXPECT_EQ(IntendedSiteNID(), before);
}

}  // namespace
