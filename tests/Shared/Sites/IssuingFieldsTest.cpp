#include "Shared/Sites/IssuingFields.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

UTF8Ref U(const char* text) { return UTF8Ref(std::string_view(text)); }

DatabaseObject ObjectWith(std::uint32_t contentType, std::vector<std::pair<const char*, const char*>> fields) {
  DatabaseObject object;
  object.ContentType = contentType;
  object.Username = AutoUString<UTF8>(U("alice"));
  object.CreationTime = 1'600'000'000'000'000;  // 2020-09-13 12:26:40 UTC
  for (const auto& [name, value] : fields) object.AppendField(U(name), U(value), 0);
  return object;
}

std::vector<std::string> FieldsOf(const DatabaseObject& object) {
  std::vector<std::string> names;
  for (const ContentField& field : object.Fields)
    names.push_back(field.Name.Ref().ToStdString() + "=" + field.Contents.Ref().ToStdString());
  return names;
}

// Custom sites carry certificate stacks, which need the library bound.
class IssuingFieldsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

TEST_F(IssuingFieldsTest, ContentItemWithoutFieldsHasNoIssuerButASetTime) {
  const IssuingFields fields(ObjectWith(DatabaseObject::ContentItemType, {}));
  EXPECT_FALSE(fields.IssuerIsSet());
  EXPECT_EQ(fields.Issuer().View(), "");
  EXPECT_TRUE(fields.TimeIssuedIsSet());
  EXPECT_TRUE(fields.TimeIssued().Equals(DateTime()));
  EXPECT_TRUE(fields.IsInMasterSite());
  EXPECT_TRUE(fields.GetPropagationSite().IsMasterActionSite());
}

TEST_F(IssuingFieldsTest, StoredFieldsReplaceTheObjectsUserAndTime) {
  const IssuingFields fromObject(ObjectWith(DatabaseObject::ActionType, {}));
  EXPECT_EQ(fromObject.Issuer().View(), "alice");
  EXPECT_EQ(fromObject.TimeIssued().MicrosecondsSinceEpoch(), 1'600'000'000'000'000);

  const IssuingFields issuerField(ObjectWith(DatabaseObject::ActionType, {{"Issuer", "bob"}}));
  EXPECT_EQ(issuerField.Issuer().View(), "bob");
  EXPECT_EQ(issuerField.TimeIssued().MicrosecondsSinceEpoch(), 1'600'000'000'000'000);

  const IssuingFields timeField(ObjectWith(DatabaseObject::ContentItemType,
                                           {{"Issuer", "carol"}, {"TimeIssued", "Tue, 01 Jan 2019 10:00:00 +0100"}}));
  EXPECT_TRUE(timeField.IssuerIsSet());
  EXPECT_EQ(timeField.Issuer().View(), "carol");
  EXPECT_EQ(timeField.TimeIssued().MicrosecondsSinceEpoch(), 1'546'333'200'000'000);
}

TEST_F(IssuingFieldsTest, SiteFlagsFromStoredFields) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> fields;
    PropagationSite::SiteType expected;
  };
  const Case cases[] = {
      {{{"IsOperatorSite", "Yes"}}, PropagationSite::Operator},
      {{{"IsOperatorSite", "yes"}}, PropagationSite::Master},
      {{{"IsOperatorSite", "Yes"}, {"IsOperatorSite", "No"}}, PropagationSite::Master},
      {{{"CustomSiteName", "Lab Machines"}}, PropagationSite::Custom},
      {{{"IsOperatorSite", "Yes"}, {"CustomSiteName", "Lab Machines"}}, PropagationSite::Custom},
  };
  for (const Case& c : cases) {
    const IssuingFields fields(ObjectWith(DatabaseObject::ActionType, c.fields));
    const PropagationSite site = fields.GetPropagationSite();
    EXPECT_EQ(site.Type(), c.expected) << c.fields.front().first << "=" << c.fields.front().second;
    if (site.IsOperator()) {
      EXPECT_EQ(site.GetOperatorName().View(), "alice");
    }
    if (site.IsCustom()) {
      EXPECT_EQ(site.GetCustomSiteName().StoreName().View(), "CustomSite_Lab_Machines");
    }
  }
}

TEST_F(IssuingFieldsTest, BadStoredValuesRefuseTheObject) {
  EXPECT_THROW(IssuingFields(ObjectWith(7, {{"CustomSiteName", "has \"quotes\""}})), RequirementFailure);
  EXPECT_ANY_THROW(IssuingFields(ObjectWith(7, {{"TimeIssued", "not a time"}})));
}

TEST_F(IssuingFieldsTest, WriteAddsOnlyTheSetParts) {
  DatabaseObject object;
  IssuingFields fields;
  fields.Write(object);
  EXPECT_TRUE(object.Fields.empty());

  fields.SetIssuer(U("dave"));
  fields.Write(object);
  EXPECT_EQ(FieldsOf(object), std::vector<std::string>{"Issuer=dave"});

  fields.SetTimeIssued(DateTime(1'546'333'200'000'000, TimeZone(0)));
  fields.SetPropagationSite(PropagationSite::OperatorSite(U("dave")));
  fields.Write(object);
  EXPECT_EQ(FieldsOf(object), (std::vector<std::string>{"Issuer=dave", "TimeIssued=Tue, 01 Jan 2019 09:00:00 +0000",
                                                        "IsOperatorSite=Yes"}));

  // Written fields read back to the same parts.
  const IssuingFields readBack(object);
  EXPECT_EQ(readBack.Issuer().View(), "dave");
  EXPECT_TRUE(readBack.TimeIssued().Equals(fields.TimeIssued()));
  EXPECT_TRUE(readBack.IsOperatorSite());
}

TEST_F(IssuingFieldsTest, SetPropagationSiteKeepsTheIssuerAndTheLastCustomName) {
  IssuingFields fields;
  fields.SetIssuer(U("erin"));
  fields.SetPropagationSite(PropagationSite::CustomSite(CustomSiteName(U("Servers"))));
  EXPECT_TRUE(fields.IsCustomSite());
  EXPECT_FALSE(fields.IsOperatorSite());

  fields.SetPropagationSite(PropagationSite::MasterActionSite());
  EXPECT_TRUE(fields.IsInMasterSite());
  EXPECT_EQ(fields.GetCustomSiteName().Name().View(), "Servers");
  EXPECT_EQ(fields.Issuer().View(), "erin");
}

TEST_F(IssuingFieldsTest, AddIssuingSiteGivesCustomSitesAnEmptyStack) {
  PropagationSiteSet sites;
  IssuingFields custom;
  custom.SetPropagationSite(PropagationSite::CustomSite(CustomSiteName(U("Servers"))));
  AddIssuingSite(custom, sites);
  AddIssuingSite(IssuingFields(), sites);
  ASSERT_EQ(sites.Sites().size(), 2u);
  ASSERT_EQ(sites.CustomSiteCertificates().size(), 1u);
  EXPECT_EQ(sites.CustomSiteCertificates().begin()->second->Count(), 0);
}

TEST_F(IssuingFieldsTest, BinaryFormWritesEveryPart) {
  IssuingFields fields;
  fields.SetIssuer(U("ab"));
  fields.SetPropagationSite(PropagationSite::CustomSite(CustomSiteName(U("S"))));
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteIssuingFieldsBinary(receiver, fields);
  const std::string expected = std::string("\x01\x02\x00\x00\x00" "ab" "\x00", 8) +
                               std::string(12, '\0') +  // 1970 at offset 0
                               std::string("\x00\x01\x01\x00\x00\x00" "S" "\x0C\x00\x00\x00" "CustomSite_S", 23);
  EXPECT_EQ(bytes, expected);
}

}  // namespace
