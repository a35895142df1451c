#include "RootServer/RelayHTTPServer.h"

#include "Relay/Mailbox/MailboxDatabase.h"
#include "Relay/Mailbox/MailboxState.h"
#include "Relay/Registration/ServerRegistrationList.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/DownloadManager/ServiceDownloadManager.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Net/HTTPPlugIn.h"
#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPPlugInRegistry.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/ListeningSocket.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"
#include "Shared/Portable/Zendrel/OpenSSL/IndirectRevocation.h"
#include "Shared/Portable/Zendrel/OpenSSL/RevocationStore.h"
#include "Shared/Portable/Zendrel/OpenSSL/TLSServerContext.h"
#include "tests/Shared/Portable/DownloadManager/DownloadManagerStandIns.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Shared/Portable/Net/TestHTTPClient.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Answers "ok", asking for client authentication and registration as told.
class AnswerPlugIn : public HTTPPlugIn {
public:
  AnswerPlugIn(const char* path, bool clientAuthentication, bool registeredClient)
      : HTTPPlugIn(UTF8Ref(std::string_view(path)), false),
        clientAuthentication_(clientAuthentication),
        registeredClient_(registeredClient) {}
  void HandleRequest(std::unique_ptr<HTTPPlugInInterface> request) override {
    SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse200(UTF8Ref("ok")));
  }
  bool RequiresClientAuthentication() override { return clientAuthentication_; }
  bool RequiresRegisteredClient() override { return registeredClient_; }

private:
  bool clientAuthentication_;
  bool registeredClient_;
};

// The relay server with the three answering plug-ins ("strict" asks for
// everything, "open" for no client authentication, "anyclient" for no
// registration), on a loopback port of its own, its loop on a thread.
class ServerUnderTest {
public:
  ServerUnderTest(ClientRegistrationList& registrations, MailboxState& mailboxes, ServiceDownloadManager& downloads,
                  bool authenticating, Event& stop, const FileLocation& root)
      : stop_(stop) {
    configuration_.port = 0;
    configuration_.serverRoot = root;
    configuration_.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
    configuration_.allowTLSMixedMode = true;
    registry_.Add(std::make_unique<AnswerPlugIn>("strict", true, true));
    registry_.Add(std::make_unique<AnswerPlugIn>("open", false, true));
    registry_.Add(std::make_unique<AnswerPlugIn>("anyclient", true, false));
    sockets_.push_back(OpenListeningSocket(ParseIPAddress(UTF8Ref("127.0.0.1")), configuration_));
    server_ = std::make_unique<RelayHTTPServer>(configuration_, registry_, stop_, sockets_, registrations, mailboxes,
                                                &downloads, authenticating);
    const AutoX509 site = TestPKI::LoadCertificate("site");
    const AutoEVPKey key = TestPKI::LoadKey("site");
    server_->SetTLSContext(std::shared_ptr<ssl_ctx_st>(
        MakeTLSServerContext(CertificateAndKey(site.get(), key.get()), UTF8Ref("HIGH"), true).release(),
        TLSContextDeleter()));
    server_->RequestClientCertificates();
    port_ = sockets_.front().LocalPort();
    loop_ = std::thread([this] { server_->Run(); });
  }
  ServerUnderTest(const ServerUnderTest&) = delete;
  ServerUnderTest& operator=(const ServerUnderTest&) = delete;
  ~ServerUnderTest() {
    stop_.Set();
    loop_.join();
  }

  std::uint16_t Port() const noexcept { return port_; }

private:
  Event& stop_;
  HTTPServerConfiguration configuration_{UTF8Ref("ORVRelay")};
  HTTPPlugInRegistry registry_;
  std::vector<ListeningSocket> sockets_;
  std::unique_ptr<RelayHTTPServer> server_;
  std::thread loop_;
  std::uint16_t port_ = 0;
};

// Counts the resets it is asked for; fails them while told to.
class CountingMailboxDatabase : public MailboxDatabase {
public:
  void ResetMailboxState() override {
    ++attempts;
    if (failing) throw std::runtime_error("mailbox store unavailable");
    ++resets;
  }
  std::atomic<int> attempts{0};
  std::atomic<int> resets{0};
  std::atomic<bool> failing{false};
};

class NobodyRegistered : public ClientRegistrationList {
public:
  bool IsRecentlyRegistered(std::uint32_t) const override { return false; }
};

// Everything a relay server needs besides its registration list and
// masthead: a hive, the logging of "critical" lines, an idle download manager
// whose passes run on a thread, and a mailbox state over the counting store.
class RelayServerFixture : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    MastheadTest::Fixture::SetUp();
    writer_ = new RecordingLogWriter({"critical"});
    registration_ = std::make_unique<LogWriterRegistration>(std::unique_ptr<LogWriter>(writer_));
    manager_ = std::make_unique<ServiceDownloadManager>(settings_, cache_, notifier_, managerStop_, true, state_);
    managerThread_ = std::thread([this] {
      while (!managerStop_.Wait(2'000)) manager_->DoWork();
    });
  }
  void TearDown() override {
    server_.reset();
    managerStop_.Set();
    managerThread_.join();
    manager_.reset();
    registration_.reset();
    MastheadTest::Fixture::TearDown();
  }

  void StartServer(ClientRegistrationList& registrations, bool authenticating) {
    server_ = std::make_unique<ServerUnderTest>(registrations, mailboxes_, *manager_, authenticating, stop_,
                                                downloads_.Location("wwwroot"));
  }
  std::uint16_t Port() const { return server_->Port(); }

  // Whether a line that contains the text was logged within a few seconds.
  bool Logged(const std::string& text) const {
    for (int attempt = 0; attempt < 500; ++attempt) {
      const std::vector<std::string> lines = writer_->Formatted();
      if (std::any_of(lines.begin(), lines.end(),
                      [&](const std::string& line) { return line.find(text) != std::string::npos; }))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  LoggingThreadScope loggingThread_;
  RecordingLogWriter* writer_ = nullptr;  // owned by the registration
  std::unique_ptr<LogWriterRegistration> registration_;
  TemporaryDirectory downloads_;
  FolderDownloadSettings settings_{downloads_};
  FixedDownloadCache cache_{false};
  SilentNotifier notifier_;
  ForgetfulStateStore state_;
  Event managerStop_;
  std::unique_ptr<ServiceDownloadManager> manager_;
  std::thread managerThread_;
  CountingMailboxDatabase mailboxStore_;
  MailboxState mailboxes_{downloads_.Location("mailbox"), mailboxStore_};
  Event stop_;
  std::unique_ptr<ServerUnderTest> server_;
};

// A certificate and key a client presents, with the CA certificate it sends
// along (none for null).
struct Identity {
  AutoX509 certificate;
  AutoEVPKey key;
  AutoX509 chain;
};

// A certificate for client 12's key with the subject's further name entries,
// valid from `fromDays` to `toDays` days from now, issued by the client CA (or
// by itself).
AutoX509 IssueClientCertificate(long serial, const std::string& commonName, const std::vector<std::string>& names,
                                long fromDays, long toDays, bool selfSigned = false) {
  const AutoX509 clientCA = TestPKI::LoadCertificate("clientca");
  const AutoEVPKey clientCAKey = TestPKI::LoadKey("clientca");
  const AutoEVPKey key = TestPKI::LoadKey("client12");
  AutoX509 certificate(X509_new());
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Test PKI"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                             -1, -1, 0);
  for (const std::string& name : names)
    X509_NAME_add_entry_by_txt(subject, "name", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()),
                               -1, -1, 0);
  X509_set_issuer_name(certificate.get(), selfSigned ? subject : X509_get_subject_name(clientCA.get()));
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), fromDays * 86400);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), toDays * 86400);
  X509_set_pubkey(certificate.get(), key.get());
  X509_sign(certificate.get(), selfSigned ? key.get() : clientCAKey.get(), EVP_sha256());
  return certificate;
}

Identity Member(const std::string& member) {
  return Identity{TestPKI::LoadCertificate(member), TestPKI::LoadKey(member), TestPKI::LoadCertificate("clientca")};
}
Identity Issued(AutoX509 certificate, bool withCA = true) {
  return Identity{std::move(certificate), TestPKI::LoadKey("client12"),
                  withCA ? TestPKI::LoadCertificate("clientca") : AutoX509()};
}

// An authenticating server that trusts the top of the site's masthead chain
// (site, registrar, root) and asks a registration list over the test
// database, where computer 12 registered just now, 14 two days ago and 15 at
// another root server.
class RelayHTTPServerAdmissionTest : public RelayServerFixture {
protected:
  void SetUp() override {
    RelayServerFixture::SetUp();
    RegistrarIs("action");
    ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                        UTF8Ref("StoragePath"), UTF8Ref(""))
        .Write(UTF8Ref(directory_.Path()));
    std::ofstream(directory_.Join("ActionSite.aqdm"), std::ios::binary)
        << MastheadTest::SignBySite(MastheadTest::MastheadEntity(
               MastheadTest::SiteHeaders, {"Content-Type: text/plain\n\nThe Test Site"}));

    database_ = CreateDatabaseFromSchemaTemplate(PostgresTestServer::Shared());
    const std::unique_ptr<DatabaseConnection> connection = PostgresTestServer::Shared().Connect(database_);
    ODBCStatement(connection->GetODBCConnection())
        .ExecuteDirect(UTF8Ref(
            "INSERT INTO COMPUTER_REGISTRATIONS (ComputerID, ParentID, IsRelay, IsProxyDevice, IsWakeOnLANForwarder, "
            "IPAddress, RegistrationTime, RegistrationSequence, ResendReportsRequired, LastGoodReportSequence, "
            "LastBadReportSequence, OriginServerID) VALUES "
            "(12, 0, 0, 0, 0, '10.0.0.12', now() at time zone 'utc', 1, 0, 0, 0, NULL), "
            "(14, 0, 0, 0, 0, '10.0.0.14', now() at time zone 'utc' - interval '2 days', 1, 0, 0, 0, NULL), "
            "(15, 0, 0, 0, 0, '10.0.0.15', now() at time zone 'utc', 1, 0, 0, 0, 3)"));
    registrations_ = std::make_unique<ServerRegistrationList>(
        ReadRegistrationExpirationPeriod(), PostgresTestServer::Shared().Parameters(database_), CertificateAndKey(), 2);
    StartServer(*registrations_, true);
  }
  void TearDown() override {
    RevocationStore::Instance().ReplaceFromDER(ConstData());
    RelayServerFixture::TearDown();
    registrations_.reset();
    PostgresTestServer::Shared().DropDatabase(database_);
  }

  std::string database_;
  std::unique_ptr<ServerRegistrationList> registrations_;
};

TEST_F(RelayHTTPServerAdmissionTest, PlainHTTPIsRefusedEvenFromLoopbackAndTLSFromLoopbackIsAdmitted) {
  for (const char* target : {"/strict", "/open", "/anyclient", "/nothing-here"}) {
    TestHTTPClient plain(Port(), "127.0.0.1");
    EXPECT_EQ(plain.Get(target).status, 403) << target;
  }
  for (const char* from : {"127.0.0.1", "127.0.0.2"}) {
    TestHTTPClient tls(Port(), from);
    ASSERT_TRUE(tls.StartTLS()) << from;
    EXPECT_EQ(tls.Get("/strict").status, std::string(from) == "127.0.0.1" ? 200 : 403) << from;
  }
}

TEST_F(RelayHTTPServerAdmissionTest, TheClientCertificateAndTheRegistrationDecide) {
  const long beyond32Bits = 4294967296L + 12;  // truncated, it would be the registered computer 12
  std::map<std::string, Identity> identities;
  identities.emplace("none", Identity{});
  identities.emplace("client12", Member("client12"));
  identities.emplace("client13-expired", Member("client13-expired"));
  identities.emplace("client-noid", Member("client-noid"));
  identities.emplace("12-not-yet-valid", Issued(IssueClientCertificate(101, "Test Future Client", {"ComputerID:12"}, 2, 30)));
  identities.emplace("12-self-signed", Issued(IssueClientCertificate(102, "Test Client", {"ComputerID:12"}, -1, 30, true), false));
  identities.emplace("14", Issued(IssueClientCertificate(103, "Test Client", {"ComputerID:14"}, -1, 30)));
  identities.emplace("15", Issued(IssueClientCertificate(104, "Test Client", {"ComputerID:15"}, -1, 30)));
  identities.emplace("beyond-32-bits", Issued(IssueClientCertificate(105, "Test Client", {"ComputerID:" + std::to_string(beyond32Bits)}, -1, 30)));
  identities.emplace("beyond-64-bits", Issued(IssueClientCertificate(106, "Test Client", {"ComputerID:99999999999999999999999"}, -1, 30)));
  identities.emplace("server-signing", Issued(IssueClientCertificate(107, "ServerSigningCertificate test.server", {}, -1, 30)));

  const struct {
    const char* identity;
    const char* target;
    int status;  // 0: the connection is closed without an answer
  } cases[] = {
      {"none", "/open", 200},                     // no authentication asked
      {"none", "/anyclient", 403},
      {"client12", "/strict", 200},                // registered just now
      {"client12", "/nothing-here", 404},          // admitted; no file to serve
      {"client13-expired", "/anyclient", 200},     // expired, still valid
      {"client13-expired", "/strict", 403},        // never registered
      {"12-not-yet-valid", "/strict", 200},
      {"12-self-signed", "/strict", 403},          // chains to nothing trusted
      {"12-self-signed", "/open", 200},
      {"14", "/strict", 403},                      // registration expired
      {"15", "/strict", 403},                      // registered at another root server
      {"14", "/anyclient", 200},
      {"beyond-32-bits", "/strict", 403},
      {"beyond-32-bits", "/anyclient", 200},
      {"beyond-64-bits", "/strict", 403},
      {"server-signing", "/strict", 200},          // no registration asked of the server itself
      {"client-noid", "/anyclient", 200},
      {"client-noid", "/strict", 0},               // no computer ID to look up
  };
  for (const auto& c : cases) {
    const Identity& identity = identities.at(c.identity);
    TestHTTPClient client(Port(), "127.0.0.2");
    ASSERT_TRUE(client.StartTLS(identity.certificate.get(), identity.key.get(), identity.chain.get())) << c.identity;
    EXPECT_EQ(client.Get(c.target).status, c.status) << c.identity << " " << c.target;
  }
  EXPECT_TRUE(Logged("Relay client certificate check accepts a certificate that has expired: \"Test Expired Client\""));
  EXPECT_TRUE(
      Logged("Relay client certificate check accepts a certificate that is not yet valid: \"Test Future Client\""));
}

TEST_F(RelayHTTPServerAdmissionTest, ARevokedCertificateIsRefusedFromTheNextConnectionOn) {
  const Identity client12 = Member("client12");
  TestHTTPClient before(Port(), "127.0.0.2");
  ASSERT_TRUE(before.StartTLS(client12.certificate.get(), client12.key.get(), client12.chain.get()));
  EXPECT_EQ(before.Get("/strict").status, 200);

  const AutoX509 site = TestPKI::LoadCertificate("site");
  const AutoEVPKey siteKey = TestPKI::LoadKey("site");
  RevokeCertificateIndirectly(client12.certificate.get(), site.get(), siteKey.get(), nullptr,
                              RevocationStore::Instance());
  // The connection's certificate was judged at its first request.
  EXPECT_EQ(before.Get("/strict").status, 200);
  for (const char* target : {"/strict", "/anyclient", "/open"}) {
    TestHTTPClient after(Port(), "127.0.0.2");
    ASSERT_TRUE(after.StartTLS(client12.certificate.get(), client12.key.get(), client12.chain.get()));
    EXPECT_EQ(after.Get(target).status, std::string(target) == "/open" ? 200 : 403) << target;
  }
}

TEST_F(RelayHTTPServerAdmissionTest, ThePersistentConnectionMarkerIsRefusedBeforeAdmission) {
  TestHTTPClient client(Port(), "127.0.0.1");
  ASSERT_TRUE(client.StartTLS());
  const TestHTTPResponse refused = client.Get("/strict", "x-orv-dmz-persistent-header: 1\r\n");
  EXPECT_EQ(refused.status, 403);
  EXPECT_NE(refused.body.find("403"), std::string::npos) << refused.body;
}

TEST(RelayHTTPServerConstructionTest, AnAuthenticatingServerNeedsAReadableMasthead) {
  InitializeOpenSSL(false);
  TemporaryDirectory directory;
  const ScopedEnvironmentVariable hive{"ORV_REGISTRY", directory.Join("registry.db")};
  ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref("GlobalOptions"),
                      UTF8Ref("StoragePath"), UTF8Ref(""))
      .Write(UTF8Ref(directory.Path()));
  HTTPServerConfiguration configuration{UTF8Ref("ORVRelay")};
  configuration.port = 0;
  configuration.bindAddressList.Assign(UTF8Ref("127.0.0.1"));
  std::vector<ListeningSocket> sockets;
  sockets.push_back(OpenListeningSocket(ParseIPAddress(UTF8Ref("127.0.0.1")), configuration));
  HTTPPlugInRegistry registry;
  Event stop;
  NobodyRegistered registrations;
  FolderDownloadSettings settings(directory);
  FixedDownloadCache cache(false);
  SilentNotifier notifier;
  ForgetfulStateStore state;
  ServiceDownloadManager manager(settings, cache, notifier, stop, true, state);
  CountingMailboxDatabase store;
  MailboxState mailboxes(directory.Location("mailbox"), store);
  EXPECT_ANY_THROW(RelayHTTPServer(configuration, registry, stop, sockets, registrations, mailboxes, &manager, true));
  // Without authentication nothing is read.
  EXPECT_NO_THROW(RelayHTTPServer(configuration, registry, stop, sockets, registrations, mailboxes, &manager, false));
}

// A server that does not authenticate, where the action site's epoch is set
// by the test.
class RelayHTTPServerOpenTest : public RelayServerFixture {
protected:
  void SetUp() override {
    RelayServerFixture::SetUp();
    SetEpochs("epoch-1", "epoch-1");
    StartServer(nobody_, false);
  }

  static void SetEpochs(const std::string& current, const std::string& stored) {
    ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("HestralClient"), UTF8Ref("GlobalOptions"),
                        UTF8Ref("ActionSiteEpoch"), UTF8Ref(""))
        .Write(UTF8Ref(current));
    ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("ORVRelay"), UTF8Ref("GlobalOptions"),
                        UTF8Ref("ActionSiteEpoch"), UTF8Ref(""))
        .Write(UTF8Ref(stored));
  }
  static std::string StoredEpoch() {
    return ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("ORVRelay"), UTF8Ref("GlobalOptions"),
                               UTF8Ref("ActionSiteEpoch"), UTF8Ref(""))
        .Value()
        .ToStdString();
  }
  // Waits a few seconds at most for the condition.
  static bool Eventually(const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 500 && !condition(); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
  }
  TestHTTPResponse Get(const std::string& target, const std::string& headers = "") {
    TestHTTPClient client(Port(), "127.0.0.2");
    return client.Get(target, headers);
  }

  NobodyRegistered nobody_;
};

TEST_F(RelayHTTPServerOpenTest, EveryRequestIsAdmittedButThePersistentConnectionMarkerIsRefused) {
  EXPECT_EQ(Get("/strict").status, 200);
  EXPECT_EQ(Get("/anyclient").status, 200);
  for (const char* target : {"/strict", "/open", "/nothing-here"}) {
    const TestHTTPResponse refused = Get(target, "X-ORV-DMZ-Persistent-Header: yes\r\n");
    EXPECT_EQ(refused.status, 403) << target;
    EXPECT_NE(refused.head.find("text/html"), std::string::npos) << refused.head;
  }
}

TEST_F(RelayHTTPServerOpenTest, AnEpochChangeIsClearedInTheNextPassAfterTheRequestIsServed) {
  EXPECT_EQ(Get("/strict").status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mailboxStore_.attempts, 0);

  SetEpochs("epoch-2", "epoch-1");
  EXPECT_EQ(Get("/strict").status, 200);
  EXPECT_TRUE(Eventually([&] { return mailboxStore_.resets == 1; }));
  EXPECT_EQ(StoredEpoch(), "epoch-2");
  // Nothing is pending any more.
  EXPECT_EQ(Get("/strict").status, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mailboxStore_.attempts, 1);
}

TEST_F(RelayHTTPServerOpenTest, AnEpochChangeEndsTheThrottledTransfersInProgress) {
  ::mkdir(downloads_.Join("wwwroot").c_str(), 0700);
  std::ofstream(downloads_.Join("wwwroot/big.bin"), std::ios::binary) << std::string(1'000'000, 'x');
  TestHTTPClient download(Port(), "127.0.0.2");
  download.SendRequest("GET", "/big.bin", "x-orv-download-bytespersecond: 1000\r\n");
  ASSERT_EQ(download.ReadHead().status, 200);

  SetEpochs("epoch-2", "epoch-1");
  EXPECT_EQ(Get("/strict").status, 200);
  EXPECT_TRUE(download.ReadUntilClosed());
  EXPECT_TRUE(Eventually([&] { return mailboxStore_.resets == 1; }));
}

TEST_F(RelayHTTPServerOpenTest, AFailedCleanUpIsTriedAgainWhileTheServerKeepsServing) {
  mailboxStore_.failing = true;
  SetEpochs("epoch-2", "epoch-1");
  EXPECT_EQ(Get("/strict").status, 200);
  EXPECT_TRUE(Eventually([&] { return mailboxStore_.attempts >= 3; }));
  EXPECT_EQ(StoredEpoch(), "epoch-1");
  EXPECT_EQ(Get("/open").status, 200);
  EXPECT_TRUE(Logged("Clearing the actions and mailboxes of the old action site epoch failed, trying again: "
                     "mailbox store unavailable"));

  mailboxStore_.failing = false;
  EXPECT_TRUE(Eventually([&] { return mailboxStore_.resets == 1; }));
  EXPECT_EQ(StoredEpoch(), "epoch-2");
  const int attempts = mailboxStore_.attempts;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mailboxStore_.attempts, attempts);
  // One line for the whole run of failures.
  const std::vector<std::string> lines = writer_->Formatted();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("trying again") != std::string::npos; }),
            1);
}

TEST(CreateConnectivityTestFileTest, MakesTheFolderAndAnEmptyFileAndLeavesAnExistingOneAlone) {
  TemporaryDirectory directory;
  const FileLocation folder(UTF8Ref(directory.Join("web/ovmirror/downloads")));
  CreateConnectivityTestFile(folder);
  const std::string file = directory.Join("web/ovmirror/downloads/ConnectivityTest");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 0);

  std::ofstream(file, std::ios::binary) << "kept";
  CreateConnectivityTestFile(folder);
  EXPECT_EQ(TestPKI::ReadFile(file), "kept");
}

}  // namespace
