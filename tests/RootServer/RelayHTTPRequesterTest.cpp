#include "RootServer/RelayHTTPRequester.h"

#include "RootServer/MastheadCache.h"
#include "RootServer/ServerPaths.h"
#include "Shared/Portable/DownloadManager/DownloadThrottleSettingsProvider.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponseMaker.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Settings/ConfigurationString.h"
#include "Shared/Portable/Zendrel/OpenSSL/PrivateKeyFile.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"
#include "tests/Shared/Portable/Zendrel/HTTP/LoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class FixedThrottle : public DownloadThrottleSettingsProvider {
public:
  DownloadThrottleRequest GetThrottleSettings() override { return throttle; }
  DownloadThrottleRequest throttle;
};

void SetProxy(const std::string& var, const std::string& value) {
  ConfigurationString(ConfigurationScope::ClientSetting, UTF8Ref("Hestral Server"), UTF8Ref("ClientRegister"),
                      UTF8Ref(var), UTF8Ref(""))
      .Write(UTF8Ref(value));
}

class RelayHTTPRequesterTest : public MastheadTest::Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    RegistrarIs("action");
    ConfigurationString(ConfigurationScope::CompanyKey, "HestralClient", "GlobalOptions", "StoragePath", UTF8Ref())
        .Write(UTF8Ref(directory_.Join("client")));
    std::filesystem::create_directories(directory_.Join("client/KeyStorage"));
    serverKey_ = CertificateAndKey(TestPKI::LoadCertificate("operator").get(), TestPKI::LoadKey("operator").get());
    requester_ = std::make_unique<RelayHTTPRequester>(throttle_, serverKey_, stop_, masthead_);
  }

  static void PutCertificate(const FileLocation& target, const std::string& member) {
    std::ofstream(target.GetNativePath(), std::ios::binary) << TestPKI::ReadFile(TestPKI::CertificatePath(member));
  }
  static void PutCurrentSet() {
    PutCertificate(GetClientCertificatePath(), "client12");
    PutCertificate(GetClientCACertificatePath(), "clientca");
    WritePrivateKeyFile(TestPKI::LoadKey("client12").get(), GetClientKeyPath(), true);
  }
  static void PutLegacyPair() {
    PutCertificate(GetLegacyClientCertificatePath(), "client13-expired");
    PutCertificate(GetLegacyClientCACertificatePath(), "site");
  }
  void MastheadRequiresTLS12(bool required) {
    const std::string path = directory_.Join("ActionSite.aqdm");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << MastheadTest::SignBySite(MastheadTest::MastheadEntity(
               MastheadTest::SiteHeaders + (required ? "X-ORV-Require-TLS12: 1\n" : ""),
               {"Content-Type: text/plain\n\nThe Test Site"}));
    // A new modification time for each file, whatever the file system's resolution.
    static long age = 1000;
    const timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
    --age;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    RefreshMastheadFromDisk(masthead_);
  }

  std::unique_ptr<ParentConnection> Connect(const std::string& url, bool downstream = false,
                                            bool mastheadTLS = false) {
    return requester_->MakeConnection(UTF8Ref(url), nullptr, downstream, mastheadTLS);
  }
  bool IsCertificate(X509* certificate, const std::string& member) {
    return certificate != nullptr && Crypto::X509_cmp(certificate, TestPKI::LoadCertificate(member).get()) == 0;
  }

  ScopedEnvironmentVariable machineKey_{MachineKeyPathVariable, directory_.Join("machine.key")};
  MastheadCache masthead_{directory_.Location("ActionSite.aqdm")};
  FixedThrottle throttle_;
  Event stop_;
  CertificateAndKey serverKey_;
  std::unique_ptr<RelayHTTPRequester> requester_;
};

}  // namespace

TEST_F(RelayHTTPRequesterTest, PlainHTTPGetsTheUserAgentProxyAndThrottleOnly) {
  throttle_.throttle.bytesPerSecond = 1000;
  throttle_.throttle.throttleGroup = AutoUString<UTF8>(UTF8Ref("ipaddress"));
  throttle_.throttle.dynamicPercentage = 250;
  PutCurrentSet();
  auto connection = Connect("http://gather.test/site");
  const HTTPRequestOptions& options = connection->options;
  EXPECT_EQ(connection->url.ToStdString(), "http://gather.test/site");
  EXPECT_EQ(options.userAgent.ToStdString(), "Orvane 9.5.12.68");
  EXPECT_EQ(options.throttle.bytesPerSecond, 1000);
  EXPECT_EQ(options.throttle.throttleGroup.ToStdString(), "ipaddress");
  EXPECT_EQ(options.throttle.dynamicPercentage, 100);
  EXPECT_EQ(options.proxy.ToStdString(), "");
  EXPECT_EQ(options.noProxy.ToStdString(), "127.0.0.1,localhost");
  EXPECT_FALSE(options.proxyTunnel);
  EXPECT_EQ(options.clientCertificate, nullptr);
  EXPECT_EQ(options.extraChainCertificate, nullptr);
  EXPECT_EQ(options.clientKey, nullptr);
  EXPECT_FALSE(connection->clientCertificates);
  EXPECT_FALSE(options.tls12Only);
}

TEST_F(RelayHTTPRequesterTest, SettingsOfTheMomentApplyToEachConnection) {
  ConfigurationString(ConfigurationScope::ClientSetting, "GatherService", "ForwardGet", "UserAgentOverride", UTF8Ref())
      .Write(UTF8Ref("Custom Agent"));
  SetProxy("ProxyServer", "proxy");
  ConfigurationNumber(ConfigurationScope::ClientSetting, "Hestral Server", "ClientRegister", "ProxyPort", 0).Write(3128);
  ConfigurationNumber(ConfigurationScope::ClientSetting, "Hestral Server", "ClientRegister", "ProxySecureTunnel", 0)
      .Write(1);
  SetProxy("ProxyAuthMethodsAllowed", "basic");
  SetProxy("ProxyExceptionList", "intranet");
  auto connection = Connect("http://gather.test/site");
  EXPECT_EQ(connection->options.userAgent.ToStdString(), "Custom Agent");
  EXPECT_EQ(connection->options.proxy.ToStdString(), "proxy:3128");
  EXPECT_EQ(connection->options.noProxy.ToStdString(), "intranet");
  EXPECT_TRUE(connection->options.proxyTunnel);
  EXPECT_EQ(connection->options.proxyAuthMethods.ToStdString(), "basic");
  // Downstream requests keep off the proxy unless it is allowed for them.
  EXPECT_EQ(Connect("http://client.test/", true)->options.proxy.ToStdString(), "");
}

TEST_F(RelayHTTPRequesterTest, HTTPSPresentsTheServerCertificateWithTheSetsAuthority) {
  struct Case {
    const char* name;
    const char* url;
    bool currentSet;
    bool legacyPair;
    bool mastheadRequiresTLS12;
    const char* authority;  // null: no client certificate
  };
  const Case cases[] = {
      {"no key files", "https://parent.test/", false, false, false, nullptr},
      {"capital scheme", "HTTPS://parent.test/", true, false, false, "clientca"},
      {"legacy files absent", "https://parent.test/", true, false, false, "clientca"},
      {"legacy pair", "https://parent.test/", true, true, false, "site"},
      {"TLS 1.2 masthead takes the current set", "https://parent.test/", true, true, true, "clientca"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(directory_.Join("client/KeyStorage"));
    std::filesystem::create_directories(directory_.Join("client/KeyStorage"));
    if (c.currentSet) PutCurrentSet();
    if (c.legacyPair) PutLegacyPair();
    MastheadRequiresTLS12(c.mastheadRequiresTLS12);
    auto connection = Connect(c.url);
    const HTTPRequestOptions& options = connection->options;
    EXPECT_TRUE(options.verifyPeer);
    EXPECT_TRUE(options.verifyHost);
    if (c.authority == nullptr) {
      EXPECT_EQ(options.clientCertificate, nullptr);
      EXPECT_EQ(options.extraChainCertificate, nullptr);
      continue;
    }
    // The requester's own copies of the server signing certificate and key.
    EXPECT_TRUE(IsCertificate(options.clientCertificate, "operator"));
    ASSERT_NE(options.clientKey, nullptr);
    EXPECT_EQ(Crypto::X509_check_private_key(options.clientCertificate, options.clientKey), 1);
    EXPECT_TRUE(IsCertificate(options.extraChainCertificate, c.authority));
  }
}

TEST_F(RelayHTTPRequesterTest, TLS12IsRequiredOnlyWhenAskedAndTheMastheadRequiresIt) {
  MastheadRequiresTLS12(true);
  EXPECT_TRUE(Connect("https://parent.test/", false, true)->options.tls12Only);
  EXPECT_FALSE(Connect("https://parent.test/", false, false)->options.tls12Only);
  MastheadRequiresTLS12(false);
  EXPECT_FALSE(Connect("https://parent.test/", false, true)->options.tls12Only);
}

TEST_F(RelayHTTPRequesterTest, AURLWithoutSchemeIsRefused) {
  EXPECT_THROW(Connect("gather.test/site"), NoSchemeError);
}

TEST_F(RelayHTTPRequesterTest, SendsTheRequestWithItsHeadersThrottleAndTheCallersOptions) {
  throttle_.throttle.bytesPerSecond = 2048;
  throttle_.throttle.throttleGroup = AutoUString<UTF8>(UTF8Ref("ipaddress"));
  throttle_.throttle.dynamicEnabled = true;
  throttle_.throttle.dynamicMaxBytesPerSecond = 4294967295;
  throttle_.throttle.dynamicPercentage = 250;
  LoopbackHTTPServer server;
  server.Serve({ScriptedReply("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"),
                ScriptedReply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789")});

  HTTPHeaderMap headers;
  headers.Add(UTF8Ref("X-Request"), UTF8Ref("one"));
  headers.Add(UTF8Ref("X-Request"), UTF8Ref("two"));
  const HTTPResponse response = requester_->PostData(UTF8Ref(server.URL("/cgi-bin/post")),
                                                     ConstData(std::string_view("body!")), headers, nullptr, 0,
                                                     HTTPRequestOptions());
  EXPECT_EQ(response.GetStatusCode(), 200);
  EXPECT_EQ(response.GetBody().ToStdString(), "hello");

  // The caller's byte range wins over the requester's none.
  HTTPRequestOptions ranged;
  ranged.range = AutoUString<UTF8>(UTF8Ref("0-99"));
  EXPECT_EQ(requester_->GetResponse(UTF8Ref(server.URL("/file")), 0, HTTPHeaderMap(), ranged).GetBody().ToStdString(),
            "0123456789");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string& head = requests[0].head;
  EXPECT_TRUE(head.starts_with("POST /cgi-bin/post HTTP/1.1\r\n")) << head;
  for (const char* line : {"User-Agent: Orvane 9.5.12.68\r\n", "X-Request: one\r\n", "X-Request: two\r\n",
                           "x-orv-download-bytespersecond: 2048\r\n", "x-orv-download-throttlegroup: ipaddress\r\n",
                           "x-orv-dynamic-enabled: 1\r\n", "x-orv-dynamic-maxbytespersecond: 4294967295\r\n",
                           "x-orv-dynamic-percentage: 100\r\n"})
    EXPECT_NE(head.find(line), std::string::npos) << line << " in " << head;
  EXPECT_LT(head.find("X-Request: one"), head.find("X-Request: two"));
  EXPECT_EQ(requests[0].body, "body!");
  EXPECT_NE(requests[1].head.find("Range: bytes=0-99\r\n"), std::string::npos) << requests[1].head;
}

// Without an interruptor of the caller's the server's stop ends a request;
// the caller's own interruptor decides for its request.
TEST_F(RelayHTTPRequesterTest, TheStopEventEndsRequestsThatBringNoInterruptor) {
  LoopbackHTTPServer server;
  server.Serve({ScriptedReply("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")});
  stop_.Set();
  const HTTPRequestOptions options;
  HTTPResponseReceiver ignore;
  EXPECT_THROW(requester_->Get(UTF8Ref(server.URL("/a")), ignore, HTTPHeaderMap(), nullptr, 0, 0, options),
               StopRequest);
  Interruptor neverStops;
  const HTTPResponse response = [&] {
    HTTPResponse collected;
    ConstDataReader empty{ConstData()};
    HTTPResponseMaker maker(collected);
    requester_->Request(UTF8Ref("GET"), UTF8Ref(server.URL("/b")), maker, empty, 0, HTTPHeaderMap(), &neverStops, 0,
                        0, options);
    return collected;
  }();
  EXPECT_EQ(response.GetBody().ToStdString(), "ok");
}
