#include "Shared/Database/Certificates/CertificateChain.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Certificates/ClientCertificateAuthorities.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateTextForms.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Database/Certificates/StoredCertificates.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// root -> middle -> leaf; "Chain Middle" again under a key of its own, which
// did not sign the leaf; and two client CA certificates, one of them named
// with other case.
const char* const MakeCertificates = R"SH(set -e
cd "$1"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1.key" 2>/dev/null; }
ca() { printf 'basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n' > ca.ext; }
ca
key root; openssl req -x509 -new -key root.key -subj "/O=Chain Test/CN=Chain Root" -days 2 -out root.pem
issue() { openssl req -new -key "$1.key" -subj "$2" -out "$1.csr"
  openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$4.key" -set_serial "$5" -days 2 -extfile ca.ext -out "$1.pem" 2>/dev/null; }
key middle; issue middle "/O=Chain Test/CN=Chain Middle" root root 2
key leaf; issue leaf "/O=Chain Test/CN=Chain Leaf" middle middle 3
key forged; issue forged "/O=Chain Test/CN=Chain Middle" root root 4
key clientca; issue clientca "/CN=Client Certificate Authority" root root 5
key otherca; issue otherca "/CN=client certificate authority" root root 6
)SH";

class CertificateChainTest : public SchemaDatabaseTest {
protected:
  static void SetUpTestSuite() {
    InitializeOpenSSL(false);
    directory_ = new TemporaryDirectory();
    std::ofstream(directory_->Join("make.sh")) << MakeCertificates;
    const std::string command = "sh " + directory_->Join("make.sh") + " " + directory_->Path();
    made_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete directory_;
    directory_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(made_) << "the openssl command line could not make the certificates";
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }

  static std::string Pem(const std::string& name) {
    std::ifstream file(directory_->Join(name + ".pem"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static AutoX509 Certificate(const std::string& name) { return CertificateFromPEM(ConstData(Pem(name))); }

  void Store(const std::string& name) { StoreCertificateRow(*connection_, Certificate(name).get()); }

  // Which of the test certificates each member of the stack is.
  static std::vector<std::string> Names(const AutoX509Stack& stack) {
    std::vector<std::string> names;
    for (int i = 0; i < stack.Count(); ++i) {
      std::string found = "?";
      for (const char* name : {"root", "middle", "leaf", "forged", "clientca", "otherca"})
        if (Crypto::X509_cmp(stack.At(i).get(), Certificate(name).get()) == 0) found = name;
      names.push_back(found);
    }
    return names;
  }
  using Names_t = std::vector<std::string>;

  static TemporaryDirectory* directory_;
  static bool made_;
  std::unique_ptr<DatabaseConnection> connection_;
};

TemporaryDirectory* CertificateChainTest::directory_ = nullptr;
bool CertificateChainTest::made_ = false;

TEST_F(CertificateChainTest, NamesAreKeptInTheirOneLineForm) {
  const AutoX509 leaf = Certificate("leaf");
  EXPECT_EQ(CertificateNameLine(Crypto::X509_get_subject_name(leaf.get())).Ref().View(),
            "/O=Chain Test/CN=Chain Leaf");
  EXPECT_EQ(CertificateNameLine(Crypto::X509_get_issuer_name(leaf.get())).Ref().View(),
            "/O=Chain Test/CN=Chain Middle");
}

TEST_F(CertificateChainTest, AnIssuerCountsOnlyWhenItsKeySignedTheCertificate) {
  const AutoX509 leaf = Certificate("leaf");
  EXPECT_THROW(GetIssuerCertificate(*connection_, leaf.get()), UnableToFindCertificate);
  // A stored certificate with the issuer's name but another key.
  Store("forged");
  EXPECT_THROW(GetIssuerCertificate(*connection_, leaf.get()), UnableToFindCertificate);
  EXPECT_EQ(GetCertificateChain(*connection_, leaf.get()).Count(), 0);
  Store("middle");
  AutoX509Stack found;
  found.Push(GetIssuerCertificate(*connection_, leaf.get()).get());
  EXPECT_EQ(Names(found), Names_t{"middle"});
}

TEST_F(CertificateChainTest, ChainsWalkUpToTheRootOrTheFirstMissingIssuer) {
  const AutoX509 leaf = Certificate("leaf");
  EXPECT_EQ(Names(LookupSigningChain(*connection_, leaf.get())), Names_t{"leaf"});
  Store("middle");
  EXPECT_EQ(Names(GetCertificateChain(*connection_, leaf.get())), Names_t{"middle"});
  Store("root");
  EXPECT_EQ(Names(GetCertificateChain(*connection_, leaf.get())), (Names_t{"middle", "root"}));
  EXPECT_EQ(Names(LookupSigningChain(*connection_, leaf.get())), (Names_t{"leaf", "middle", "root"}));
  // A self-issued root has nothing above it.
  EXPECT_EQ(GetCertificateChain(*connection_, Certificate("root").get()).Count(), 0);
}

TEST_F(CertificateChainTest, BuiltChainsFallBackOnTheSiteCertificates) {
  const AutoX509 leaf = Certificate("leaf");
  Store("middle");
  // Without stored site certificates the fallback has nothing to read.
  EXPECT_THROW(BuildCertificateChain(*connection_, leaf.get()), NoSuchAdminFieldException);
  SetAdminField(*connection_, SiteCertificateFieldID, UTF8Ref(Pem("forged") + Pem("root")));
  EXPECT_EQ(Names(BuildCertificateChain(*connection_, leaf.get())), (Names_t{"middle", "root"}));
  EXPECT_EQ(Names(GetCertificateChain(*connection_, leaf.get())), Names_t{"middle"});
}

TEST_F(CertificateChainTest, ClientCertificateAuthoritiesMatchTheSubjectExactly) {
  EXPECT_EQ(GetClientCertificateAuthorities(*connection_).Count(), 0);
  Store("otherca");
  Store("clientca");
  Store("root");
  EXPECT_EQ(Names(GetClientCertificateAuthorities(*connection_)), Names_t{"clientca"});
}

}  // namespace
