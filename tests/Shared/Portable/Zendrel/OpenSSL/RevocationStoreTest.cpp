#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1Values.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoPKCS7.h"
#include "Shared/Portable/Zendrel/OpenSSL/CRLStack.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocationPolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509CRL.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Extensions.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Store.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Zendrel/OpenSSL/TestPKIObjects.h"

#include <gtest/gtest.h>

#include <openssl/obj_mac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The registrar's CRL as the CA command made it.
AutoX509CRL LoadGeneratedCRL() { return ReadCRL(ConstData(TestPKI::ReadFile(TestPKI::Path("registrar-crl.der")))); }

class RevocationStoreTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override { X509Store::AddCertificate(trusted_.get(), root_.get()); }

  // A CRL signed by the member's key, issued offsetSeconds from now, listing
  // the certificates' serials.
  AutoX509CRL MakeCRL(const std::string& signerName, std::int64_t offsetSeconds, std::vector<X509*> listed,
                      X509_EXTENSION* extra = nullptr) {
    AutoX509 signer = TestPKI::LoadCertificate(signerName);
    AutoEVPKey key = TestPKI::LoadKey(signerName);
    AutoX509CRL crl = NewCRL();
    SetCRLIssuerName(crl.get(), Crypto::X509_get_subject_name(signer.get()));
    SetCRLLastUpdate(crl.get(), ASN1TimeFromNow(offsetSeconds).get());
    for (X509* certificate : listed) {
      AutoRevokedEntry entry = NewRevokedEntry();
      SetRevokedSerialNumber(entry.get(), Crypto::X509_get_serialNumber(certificate));
      SetRevocationDate(entry.get(), ASN1TimeNow().get());
      AddRevokedEntry(crl.get(), std::move(entry));
    }
    AutoAuthorityKeyID keyId = MakeAuthorityKeyIDFromSigner(signer.get());
    AddCRLExtension(crl.get(), MakeAuthorityKeyIDExtension(keyId.get()).get());
    if (extra != nullptr) AddCRLExtension(crl.get(), extra);
    SignCRL(crl.get(), key.get(), Crypto::EVP_sha256());
    return crl;
  }

  AutoX509Stack Chain(std::initializer_list<X509*> certificates) {
    AutoX509Stack chain;
    for (X509* certificate : certificates) chain.Push(certificate);
    return chain;
  }

  AutoX509Store trusted_ = NewX509Store();
  AutoX509 root_ = TestPKI::LoadCertificate("root");
  AutoX509 registrar_ = TestPKI::LoadCertificate("registrar");
  AutoX509 site_ = TestPKI::LoadCertificate("site");
  AutoX509 operator_ = TestPKI::LoadCertificate("operator");
  AutoX509 expired_ = TestPKI::LoadCertificate("expired");
  AutoX509 noskid_ = TestPKI::LoadCertificate("noskid");
  AutoX509Stack registrarOnly_ = Chain({registrar_.get()});
  AutoX509Stack siteAndRegistrar_ = Chain({site_.get(), registrar_.get()});
  RevocationStore store_;
};

TEST_F(RevocationStoreTest, ACRLOfTheCACommandRevokesItsChain) {
  AutoX509CRL crl = LoadGeneratedCRL();
  ASSERT_TRUE(store_.AddCRL(crl.get(), registrarOnly_.Get(), trusted_.get()));
  EXPECT_EQ(store_.Count(), 1);

  const AutoX509Stack revoked = Chain({expired_.get(), registrar_.get(), root_.get()});
  EXPECT_TRUE(store_.IsChainRevoked(revoked.Get()));
  EXPECT_THROW(store_.ThrowIfChainRevoked(revoked.Get()), CertificateRevoked);
  EXPECT_TRUE(store_.IsRevokedBy(expired_.get(), registrar_.get()));
  EXPECT_FALSE(store_.IsRevokedBy(expired_.get(), root_.get()));
  EXPECT_FALSE(store_.IsChainRevoked(Chain({noskid_.get(), registrar_.get(), root_.get()}).Get()));
  EXPECT_FALSE(store_.IsChainRevoked(Chain({expired_.get()}).Get()));
  EXPECT_NO_THROW(
      store_.ThrowIfChainRevoked(Chain({operator_.get(), site_.get(), registrar_.get(), root_.get()}).Get()));
}

TEST_F(RevocationStoreTest, OnlyCRLsOfTrustedSignersEnter) {
  AutoX509CRL crl = LoadGeneratedCRL();
  // No signer among the certificates.
  EXPECT_FALSE(store_.AddCRL(crl.get(), Chain({site_.get()}).Get(), trusted_.get()));
  // The signer does not chain to the trusted store.
  AutoX509Store otherTrust = NewX509Store();
  X509Store::AddCertificate(otherTrust.get(), site_.get());
  EXPECT_FALSE(store_.AddCRL(crl.get(), registrarOnly_.Get(), otherTrust.get()));
  EXPECT_FALSE(store_.AddCRL(crl.get(), registrarOnly_.Get(), nullptr));
  EXPECT_TRUE(store_.IsEmpty());
  // CRLs come from signed data only.
  AutoPKCS7 enveloped = NewPKCS7();
  SetPKCS7Type(enveloped.get(), NID_pkcs7_enveloped);
  EXPECT_THROW(store_.AddCRLsFromSignedData(enveloped.get(), registrarOnly_.Get(), trusted_.get()), WrongPKCS7Type);
  EXPECT_FALSE(store_.IsChainRevoked(Chain({expired_.get(), registrar_.get(), root_.get()}).Get()));
}

TEST_F(RevocationStoreTest, KeepsTheNewestCRLOfEachSignerKey) {
  AutoX509CRL older = MakeCRL("site", -3600, {operator_.get()});
  AutoX509CRL newer = MakeCRL("site", -60, {});
  ASSERT_TRUE(store_.AddCRL(older.get(), siteAndRegistrar_.Get(), trusted_.get()));
  EXPECT_FALSE(store_.AddCRL(older.get(), siteAndRegistrar_.Get(), trusted_.get()));
  const AutoX509Stack operatorChain = Chain({operator_.get(), site_.get(), registrar_.get(), root_.get()});
  EXPECT_TRUE(store_.IsChainRevoked(operatorChain.Get()));

  ASSERT_TRUE(store_.AddCRL(newer.get(), siteAndRegistrar_.Get(), trusted_.get()));
  EXPECT_EQ(store_.Count(), 1);
  EXPECT_FALSE(store_.IsChainRevoked(operatorChain.Get()));
  EXPECT_FALSE(store_.AddCRL(older.get(), siteAndRegistrar_.Get(), trusted_.get()));
  EXPECT_EQ(store_.Count(), 1);
  AutoX509CRL latest = store_.LatestCRLFrom(site_.get());
  ASSERT_TRUE(latest);
  EXPECT_EQ(CRLToDER(latest.get()), CRLToDER(newer.get()));

  AutoX509CRL generated = LoadGeneratedCRL();
  ASSERT_TRUE(store_.AddCRL(generated.get(), registrarOnly_.Get(), trusted_.get()));
  EXPECT_EQ(store_.Count(), 2);
  EXPECT_FALSE(store_.LatestCRLFrom(operator_.get()));
}

TEST_F(RevocationStoreTest, ACriticalExtensionDoesNotLetAListedCertificatePass) {
  // The system acts on no critical CRL extension, so a certificate that such
  // a list names is taken as not verifiable.
  AutoX509Extension critical = MakeKeyUsageExtension(1);
  AutoX509CRL crl = MakeCRL("site", -60, {operator_.get()}, critical.get());
  ASSERT_TRUE(store_.AddCRL(crl.get(), siteAndRegistrar_.Get(), trusted_.get()));
  EXPECT_TRUE(store_.IsChainRevoked(Chain({operator_.get(), site_.get(), registrar_.get(), root_.get()}).Get()));
}

TEST_F(RevocationStoreTest, SavesThroughATemporaryFileAndLoadsBack) {
  TemporaryDirectory directory;
  ASSERT_TRUE(directory.Made());
  const std::string path = directory.Path() + "/RevocationList.pem";
  const FileLocation target{UTF8Ref(path)};

  // An empty store writes nothing.
  store_.SaveToFile(target);
  EXPECT_FALSE(std::filesystem::exists(path));

  AutoX509CRL generated = LoadGeneratedCRL();
  AutoX509CRL own = MakeCRL("site", -60, {operator_.get()});
  ASSERT_TRUE(store_.AddCRL(generated.get(), registrarOnly_.Get(), trusted_.get()));
  ASSERT_TRUE(store_.AddCRL(own.get(), siteAndRegistrar_.Get(), trusted_.get()));

  // The bytes go through "<name>.tmp": where that cannot be written, the
  // target is left as it was.
  std::ofstream(path) << "previous";
  std::filesystem::create_directory(path + ".tmp");
  EXPECT_ANY_THROW(store_.SaveToFile(target));
  EXPECT_EQ(TestPKI::ReadFile(path), "previous");
  std::filesystem::remove(path + ".tmp");

  store_.SaveToFile(target);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  const std::string saved = TestPKI::ReadFile(path);
  EXPECT_EQ(saved, store_.ToDER());
  EXPECT_EQ(static_cast<std::uint8_t>(saved[0]), 0xA1);
  EXPECT_EQ(store_.DERSize(), saved.size());

  RevocationStore loaded;
  loaded.LoadFromFile(target);
  EXPECT_EQ(loaded.Count(), 2);
  EXPECT_TRUE(loaded.IsChainRevoked(Chain({expired_.get(), registrar_.get(), root_.get()}).Get()));
  EXPECT_TRUE(loaded.IsChainRevoked(Chain({operator_.get(), site_.get(), registrar_.get(), root_.get()}).Get()));

  // A missing file changes nothing; undecodable content empties the store.
  loaded.LoadFromFile(FileLocation{UTF8Ref(directory.Path() + "/missing")});
  EXPECT_EQ(loaded.Count(), 2);
  std::ofstream(path, std::ios::trunc) << "not a set of CRLs";
  EXPECT_THROW(loaded.LoadFromFile(target), ReadX509_CRLStackFailed);
  Crypto::ERR_clear_error();
  EXPECT_TRUE(loaded.IsEmpty());
  std::ofstream(path, std::ios::trunc).close();
  store_.LoadFromFile(target);
  EXPECT_TRUE(store_.IsEmpty());
}

TEST_F(RevocationStoreTest, RevokesIndirectlyThroughTheSignersGrowingCRL) {
  const AutoEVPKey siteKey = TestPKI::LoadKey("site");
  RevokeCertificatesIndirectly(Chain({expired_.get(), operator_.get()}).Get(), site_.get(), siteKey.get(),
                               registrarOnly_.Get(), store_);
  ASSERT_EQ(store_.Count(), 1);
  AutoX509CRL first = store_.LatestCRLFrom(site_.get());
  ASSERT_TRUE(first);
  EXPECT_FALSE(CRLListsSerial(first.get(), Crypto::X509_get_serialNumber(expired_.get())));
  int position = -1;
  std::vector<AutoTBSCertList> lists;
  for (AutoTBSCertList tbs = FirstIndirectRevocationList(first.get(), position); tbs;
       tbs = NextIndirectRevocationList(first.get(), position))
    lists.push_back(std::move(tbs));
  ASSERT_EQ(lists.size(), 2U);
  EXPECT_EQ(Crypto::X509_NAME_cmp(lists[0]->issuer, Crypto::X509_get_issuer_name(expired_.get())), 0);
  EXPECT_TRUE(CRLListsSerial(lists[0].get(), Crypto::X509_get_serialNumber(expired_.get())));
  EXPECT_EQ(Crypto::X509_NAME_cmp(lists[1]->issuer, Crypto::X509_get_issuer_name(operator_.get())), 0);
  EXPECT_TRUE(CRLListsSerial(lists[1].get(), Crypto::X509_get_serialNumber(operator_.get())));

  ComputersRevokedPolicy policy(trusted_.get());
  EXPECT_TRUE(store_.IsIndirectlyRevoked(operator_.get(), policy));
  EXPECT_THROW(store_.ThrowIfIndirectlyRevoked(expired_.get(), policy), CertificateIndirectlyRevoked);
  EXPECT_FALSE(store_.IsIndirectlyRevoked(noskid_.get(), policy));
  AutoX509Store otherTrust = NewX509Store();
  X509Store::AddCertificate(otherTrust.get(), registrar_.get());
  ComputersRevokedPolicy untrustedSigner(otherTrust.get());
  EXPECT_FALSE(store_.IsIndirectlyRevoked(operator_.get(), untrustedSigner));

  // A second revocation keeps the first lists in one newer CRL.
  RevokeCertificateIndirectly(noskid_.get(), site_.get(), siteKey.get(), nullptr, store_);
  EXPECT_EQ(store_.Count(), 1);
  // The signer certificate travels once however often it revokes.
  EXPECT_EQ(GetSupportingCertificates(store_.LatestCRLFrom(site_.get()).get()).Count(), 2);
  EXPECT_TRUE(store_.IsIndirectlyRevoked(noskid_.get(), policy));
  EXPECT_TRUE(store_.IsIndirectlyRevoked(operator_.get(), policy));

  AutoX509Stack listed = Chain({site_.get()});
  EncryptionCertificateRevocationPolicy encryption(trusted_.get(), listed.Get());
  EXPECT_TRUE(store_.IsIndirectlyRevoked(operator_.get(), encryption));
  AutoX509Stack others = Chain({registrar_.get()});
  EncryptionCertificateRevocationPolicy otherSigners(trusted_.get(), others.Get());
  EXPECT_FALSE(store_.IsIndirectlyRevoked(operator_.get(), otherSigners));
}

// Answers as told and keeps what it was asked.
class RecordingRolePolicy : public RoleAuthorizationPolicy {
public:
  RecordingRolePolicy(X509_STORE* trusted, bool accepts) : trusted_(trusted), accepts_(accepts) {}
  X509_STORE* TrustedStore() override { return trusted_; }
  bool AcceptsChain(const X509Stack* /*chain*/) override { return accepts_; }
  bool AuthorizesRevocation(const RoleRevocationRequest& request) override {
    ++asked;
    crlSignerChainLength = AutoX509Stack(request.crlSignerChain).Count();
    roleNID = request.context.roleNID;
    return true;
  }

  int asked = 0;
  int crlSignerChainLength = 0;
  int roleNID = 0;

private:
  X509_STORE* trusted_;
  bool accepts_;
};

TEST_F(RevocationStoreTest, AnIndirectListCountsOnlyThroughATrustedUnrevokedSigner) {
  const AutoEVPKey siteKey = TestPKI::LoadKey("site");
  RevokeCertificateIndirectly(operator_.get(), site_.get(), siteKey.get(), registrarOnly_.Get(), store_);
  AutoX509CRL crl = store_.LatestCRLFrom(site_.get());
  ASSERT_TRUE(crl);

  // Without supporting certificates no signer can be found.
  AutoX509CRL bare = DuplicateCRL(crl.get());
  DeleteSupportingCertificates(bare.get());
  SignCRL(bare.get(), siteKey.get(), Crypto::EVP_sha256());
  ComputersRevokedPolicy policy(trusted_.get());
  EXPECT_FALSE(policy.AuthorizesRevocation(operator_.get(), bare.get()));
  EXPECT_TRUE(policy.AuthorizesRevocation(operator_.get(), crl.get()));

  // The role policy is asked only about a chain it accepts, with the CRL
  // signer's verified chain.
  const RoleContext context{42, "TestSite"};
  RecordingRolePolicy refusing(trusted_.get(), false);
  EXPECT_FALSE(
      RolePolicyForwarder(refusing, context, nullptr, nullptr).AuthorizesRevocation(operator_.get(), crl.get()));
  EXPECT_EQ(refusing.asked, 0);
  RecordingRolePolicy accepting(trusted_.get(), true);
  EXPECT_TRUE(
      RolePolicyForwarder(accepting, context, nullptr, nullptr).AuthorizesRevocation(operator_.get(), crl.get()));
  EXPECT_EQ(accepting.asked, 1);
  EXPECT_EQ(accepting.crlSignerChainLength, 3);
  EXPECT_EQ(accepting.roleNID, 42);

  // A signer that the process-wide store knows as revoked revokes nothing.
  RevocationStore& process = RevocationStore::Instance();
  AutoX509CRL revokesSite = MakeCRL("registrar", -60, {site_.get()});
  ASSERT_TRUE(process.AddOwnCRL(revokesSite.get(), registrar_.get()));
  EXPECT_FALSE(store_.IsIndirectlyRevoked(operator_.get(), policy));
  process.ReplaceFromDER(ConstData());
  EXPECT_TRUE(store_.IsIndirectlyRevoked(operator_.get(), policy));
}

TEST_F(RevocationStoreTest, IndirectRevocationRefusesASignersCRLFromTheFuture) {
  AutoX509CRL future = MakeCRL("site", 3600, {});
  ASSERT_TRUE(store_.AddOwnCRL(future.get(), site_.get()));
  const AutoEVPKey siteKey = TestPKI::LoadKey("site");
  try {
    RevokeCertificateIndirectly(operator_.get(), site_.get(), siteKey.get(), nullptr, store_);
    FAIL() << "revoked through a CRL from the future";
  } catch (const IndirectCertificateRevocationFailed& failure) {
    EXPECT_STREQ(failure.what(),
                 "Unable to create new CRL during indirect certificate revocation because an existing CRL has an "
                 "issue time in the future.");
  }
  EXPECT_EQ(CRLToDER(store_.LatestCRLFrom(site_.get()).get()), CRLToDER(future.get()));

  // A signer without a subject key identifier cannot start a CRL.
  const AutoEVPKey noskidKey = TestPKI::LoadKey("noskid");
  EXPECT_THROW(RevokeCertificateIndirectly(operator_.get(), noskid_.get(), noskidKey.get(), nullptr, store_),
               MakeAuthorityKeyID_Failed);
}

TEST_F(RevocationStoreTest, CRLExtensionsStacksAndFiles) {
  AutoX509CRL crl = MakeCRL("site", -60, {});
  SetSupportingCertificates(crl.get(), registrarOnly_.Get());
  SetSupportingCertificates(crl.get(), siteAndRegistrar_.Get());
  EXPECT_EQ(GetSupportingCertificates(crl.get()).Get(), nullptr);  // more than one
  DeleteSupportingCertificates(crl.get());
  SetSupportingCertificates(crl.get(), siteAndRegistrar_.Get());
  EXPECT_EQ(GetSupportingCertificates(crl.get()).Count(), 2);
  EXPECT_EQ(FindCRLIssuer(crl.get(), siteAndRegistrar_.Get()), nullptr);  // changed since signed
  SignCRL(crl.get(), TestPKI::LoadKey("site").get(), Crypto::EVP_sha256());
  EXPECT_EQ(FindCRLIssuer(crl.get(), siteAndRegistrar_.Get()), site_.get());

  AutoCRLStack stack = NewCRLStack();
  PushCRL(stack.get(), DuplicateCRL(crl.get()));
  PushCRL(stack.get(), LoadGeneratedCRL());
  const std::string der = CRLStackToString(stack.get());
  AutoCRLStack read = NewCRLStack();
  ReadCRLStack(ConstData(der), read.get());
  EXPECT_EQ(CRLCount(read.get()), 2);
  X509_CRL* first = CRLAt(read.get(), 0);
  RemoveCRLFromStack(read.get(), first);
  EXPECT_EQ(CRLCount(read.get()), 1);
  EXPECT_THROW(RemoveCRLFromStack(read.get(), crl.get()), RemoveX509_CRLFailed);

  TemporaryDirectory directory;
  const FileLocation file{UTF8Ref(directory.Path() + "/ComputersRevoked.crl")};
  std::vector<std::string> logged;
  const auto log = [&logged](const char* text) { logged.emplace_back(text); };
  AutoX509CRL missing = ReadCRLFile(file, log);
  EXPECT_TRUE(missing);
  EXPECT_TRUE(logged.empty());
  std::ofstream(directory.Path() + "/ComputersRevoked.crl") << "garbage";
  AutoX509CRL garbage = ReadCRLFile(file, log);
  EXPECT_TRUE(garbage);
  EXPECT_EQ(logged, std::vector<std::string>{"Failed to read the ComputersRevoked.crl."});
  WriteCRLFile(crl.get(), file);
  EXPECT_EQ(CRLToDER(ReadCRLFile(file, log).get()), CRLToDER(crl.get()));

  EXPECT_TRUE(IsIssuedAndSignedBy(site_.get(), registrar_.get()));
  EXPECT_FALSE(IsIssuedAndSignedBy(site_.get(), root_.get()));
  EXPECT_FALSE(IsIssuedAndSignedBy(nullptr, root_.get()));
}

}  // namespace
