#include "Shared/Portable/Zendrel/OpenSSL/X509NameComparison.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Name.h"
#include "Shared/Portable/Zendrel/OpenSSL/FileBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/asn1.h>
#include <openssl/objects.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class X509NameComparisonTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
  void TearDown() override { Crypto::ERR_clear_error(); }
};

struct Entry {
  int nid;
  int type;
  std::string text;
};

AutoX509Name Name(const std::vector<Entry>& entries) {
  AutoX509Name name = NewX509Name();
  for (const Entry& entry : entries)
    Crypto::X509_NAME_add_entry_by_NID(name.get(), entry.nid, entry.type,
                                       reinterpret_cast<const unsigned char*>(entry.text.data()),
                                       static_cast<int>(entry.text.size()), -1, 0);
  return name;
}

int Sign(int value) { return (value > 0) - (value < 0); }

TEST_F(X509NameComparisonTest, ComparesEntriesByTheirStringTypes) {
  const int printable = V_ASN1_PRINTABLESTRING;
  const int utf8 = V_ASN1_UTF8STRING;
  const int ia5 = V_ASN1_IA5STRING;
  const struct {
    std::vector<Entry> a, b;
    int sign;
  } cases[] = {
      {{{NID_commonName, printable, "Ab  Cd"}}, {{NID_commonName, printable, "ab cd"}}, 0},
      {{{NID_commonName, printable, " Ab Cd  "}}, {{NID_commonName, printable, "AB CD"}}, 0},
      {{{NID_commonName, printable, "AbCd"}}, {{NID_commonName, printable, "Ab Cd"}}, 1},
      {{{NID_commonName, utf8, "Ab  Cd"}}, {{NID_commonName, utf8, "ab cd"}}, 1},
      {{{NID_commonName, utf8, "ab cd"}}, {{NID_commonName, utf8, "Ab cd"}}, 1},
      {{{NID_commonName, printable, "x"}}, {{NID_commonName, utf8, "x"}}, 1},  // by universal tag: 19 against 12
      {{{NID_pkcs9_emailAddress, ia5, "Me@Example.COM"}}, {{NID_pkcs9_emailAddress, ia5, "me@example.com"}}, 0},
      {{{NID_domainComponent, ia5, "Example"}}, {{NID_domainComponent, ia5, "example"}}, -1},
      {{{NID_organizationName, printable, "O"}, {NID_commonName, printable, "N"}}, {{NID_commonName, printable, "n"}},
       1},
      {{{NID_commonName, printable, "N"}}, {{NID_organizationName, printable, "N"}}, -1},  // 2.5.4.3 before 2.5.4.10
  };
  for (const auto& c : cases) {
    AutoX509Name a = Name(c.a);
    AutoX509Name b = Name(c.b);
    EXPECT_EQ(Sign(CompareX509Names(a.get(), b.get())), c.sign) << c.a.back().text << " / " << c.b.back().text;
    EXPECT_EQ(Sign(CompareX509Names(b.get(), a.get())), -c.sign) << c.a.back().text << " / " << c.b.back().text;
  }
}

TEST_F(X509NameComparisonTest, TextComparisonsWithoutCase) {
  const struct {
    std::string_view a, b;
    int normalized, noCase;
  } cases[] = {
      {"abc", "ABC", 0, 0},
      {"a  b", "A b", 0, 1},
      {"  a b ", "a b", 0, 3},
      {"ab", "a b", 1, -1},
      {"a b", "a bc", -1, -1},
      {"_", "a", -2, -2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CompareNoCaseSpaceNormalized(c.a, c.b)), Sign(c.normalized)) << c.a << "/" << c.b;
    EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), Sign(c.noCase)) << c.a << "/" << c.b;
  }
}

TEST_F(X509NameComparisonTest, EquivalentPairsMakeTheirSubjectsEqual) {
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");
  const X509_NAME* a = Crypto::X509_get_subject_name(site.get());
  const X509_NAME* b = Crypto::X509_get_subject_name(operatorCertificate.get());
  EquivalentCertificatePairs pairs;
  EXPECT_NE(CompareX509Names(a, b, pairs), 0);
  pairs.Add(DuplicateX509(site.get()), DuplicateX509(operatorCertificate.get()));
  EXPECT_EQ(CompareX509Names(a, b, pairs), 0);
  EXPECT_EQ(CompareX509Names(b, a, pairs), 0);
  AutoX509 root = TestPKI::LoadCertificate("root");
  EXPECT_NE(CompareX509Names(a, Crypto::X509_get_subject_name(root.get()), pairs), 0);
}

TEST_F(X509NameComparisonTest, PairsAreReadOnlyFromFilesOthersCannotChange) {
  char directory[] = "/tmp/pairsXXXXXX";
  ASSERT_NE(::mkdtemp(directory), nullptr);
  ::chmod(directory, 0755);
  const std::string path = std::string(directory) + "/pairs.pem";
  EXPECT_TRUE(EquivalentCertificatePairs::FromFile(FileLocation(UTF8Ref(path))).Empty());

  std::ofstream(path) << TestPKI::ReadFile(TestPKI::CertificatePath("site"))
                      << TestPKI::ReadFile(TestPKI::CertificatePath("operator"))
                      << TestPKI::ReadFile(TestPKI::CertificatePath("root"));
  ::chmod(path.c_str(), 0644);
  const EquivalentCertificatePairs pairs = EquivalentCertificatePairs::FromFile(FileLocation(UTF8Ref(path)));
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoX509 operatorCertificate = TestPKI::LoadCertificate("operator");
  EXPECT_TRUE(pairs.Equivalent(Crypto::X509_get_subject_name(site.get()),
                               Crypto::X509_get_subject_name(operatorCertificate.get())));

  ::chmod(path.c_str(), 0664);
  EXPECT_THROW(EquivalentCertificatePairs::FromFile(FileLocation(UTF8Ref(path))), UntrustedAnchorFile);
  ::chmod(path.c_str(), 0644);
  ::chmod(directory, 0777);
  EXPECT_THROW(EquivalentCertificatePairs::FromFile(FileLocation(UTF8Ref(path))), UntrustedAnchorFile);
  ::chmod(directory, 0755);
  const std::string link = std::string(directory) + "/link.pem";
  ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
  EXPECT_THROW(EquivalentCertificatePairs::FromFile(FileLocation(UTF8Ref(link))), BIO_read_filenameFailed);
  ::unlink(link.c_str());
  ::unlink(path.c_str());
  ::rmdir(directory);
}

TEST_F(X509NameComparisonTest, IssuerCheckAndStoreOrder) {
  AutoX509 root = TestPKI::LoadCertificate("root");
  AutoX509 registrar = TestPKI::LoadCertificate("registrar");
  AutoX509 site = TestPKI::LoadCertificate("site");
  AutoX509 noskid = TestPKI::LoadCertificate("noskid");
  EXPECT_EQ(CheckIssuedWithEquivalentNames(nullptr, site.get(), registrar.get()), 1);
  EXPECT_EQ(CheckIssuedWithEquivalentNames(nullptr, noskid.get(), registrar.get()), 1);
  EXPECT_EQ(CheckIssuedWithEquivalentNames(nullptr, site.get(), root.get()), 0);
  EXPECT_EQ(CheckIssuedWithEquivalentNames(nullptr, registrar.get(), root.get()), 1);

  X509_OBJECT* first = Crypto::X509_OBJECT_new();
  X509_OBJECT* second = Crypto::X509_OBJECT_new();
  Crypto::X509_OBJECT_set1_X509(first, registrar.get());
  Crypto::X509_OBJECT_set1_X509(second, root.get());
  const int expected = Sign(CompareX509Names(Crypto::X509_get_subject_name(registrar.get()),
                                             Crypto::X509_get_subject_name(root.get())));
  ASSERT_NE(expected, 0);
  EXPECT_EQ(Sign(X509ObjectCompare(&first, &second)), expected);
  EXPECT_EQ(Sign(X509ObjectCompare(&second, &first)), -expected);
  EXPECT_EQ(X509ObjectCompare(&first, &first), 0);
  Crypto::X509_OBJECT_free(first);
  Crypto::X509_OBJECT_free(second);
}

}  // namespace
