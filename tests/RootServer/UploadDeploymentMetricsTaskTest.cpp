#include "RootServer/UploadDeploymentMetricsTask.h"

#include "RootServer/DeploymentMetricsCollectorTask.h"
#include "Shared/Database/AdminFields.h"
#include "Shared/Database/DeploymentMetrics.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/Platform/Event.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/RootServer/DeploymentMetricsTestDatabase.h"
#include "tests/Support/LoopbackEndpoint.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A collection endpoint on 127.0.0.1 over TLS with a self-signed certificate:
// records each request (head and Content-Length body) and answers it with
// the next scripted status.
class LoopbackMetricsReceiver {
public:
  explicit LoopbackMetricsReceiver(std::vector<int> statuses)
      : identity_("127.0.0.1"), statuses_(std::move(statuses)) {
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context_, identity_.certificate.get());
    SSL_CTX_use_PrivateKey(context_, identity_.key.get());
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      for (const int status : statuses_) ServeOne(status);
    });
  }
  ~LoopbackMetricsReceiver() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
    SSL_CTX_free(context_);
  }

  std::string URL() const { return "https://127.0.0.1:" + std::to_string(port_) + "/metrics"; }
  std::string CertificatePEM() const { return identity_.PEM(); }
  struct Request {
    std::string head;
    std::string body;
  };
  std::vector<Request> Requests() {
    const std::lock_guard hold(lock_);
    return requests_;
  }

private:
  void ServeOne(int status) {
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
      std::string data;
      char buffer[4096];
      std::size_t headEnd = std::string::npos;
      std::size_t wanted = 0;
      for (;;) {
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
          const std::size_t at = data.find("Content-Length: ");
          wanted = at < headEnd ? std::stoul(data.substr(at + 16)) : 0;
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
      }
      if (headEnd != std::string::npos) {
        const std::lock_guard hold(lock_);
        requests_.push_back({data.substr(0, headEnd), data.substr(headEnd + 4)});
      }
      const std::string reply =
          "HTTP/1.1 " + std::to_string(status) + " Whatever\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    close(fd);
  }

  LoopbackTLSIdentity identity_;
  std::vector<int> statuses_;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::mutex lock_;
  std::vector<Request> requests_;
};

std::string SHA256Hex(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : digest) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

void SetSetting(const char* app, const char* mod, const char* variable, const std::string& value) {
  ConfigurationString(ConfigurationScope::ClientSetting, UTF8Ref(std::string_view(app)),
                      UTF8Ref(std::string_view(mod)), UTF8Ref(std::string_view(variable)), "")
      .Write(UTF8Ref(value));
}

void SetMetricsSetting(const char* variable, const std::string& value) {
  SetSetting("Hestral Server", "MetricsCollection", variable, value);
}

constexpr std::string_view Collected = "Tue, 15 Dec 2026 10:00:00 +0000";

class UploadDeploymentMetricsTaskTest : public DeploymentMetricsTestDatabase {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }

  void SetUp() override {
    DeploymentMetricsTestDatabase::SetUp();
    SetMetricsSetting("UseRandomInterval", "0");
    DeploymentMetrics platform;
    platform.tag = AutoUString<UTF8>(UTF8Ref("platform"));
    platform.lastChanged = ParseDateTime(UTF8Ref(Collected));
    platform.metrics = R"([{"number_of_sites":"2"}])";
    SetDeploymentMetrics(*connection_, platform);
  }

  void RecordCollection(std::string_view when = Collected) {
    SetAdminField(*connection_, DeplMetricsCollectorLastRunFieldID, UTF8Ref(when));
  }
  std::string LastUpload() {
    const auto field = FindAdminField(*connection_, DeplMetricsLastUploadFieldID);
    return field ? field->ToStdString() : "<none>";
  }
  // Trusts the receiver's certificate.
  void PointAt(const LoopbackMetricsReceiver& receiver) {
    WriteTestFile(directory_.Join("ca.pem"), receiver.CertificatePEM());
    SetMetricsSetting("CertificatePath", directory_.Join("ca.pem"));
    SetMetricsSetting("UploadURL", receiver.URL());
  }

  Event stop_;
  UploadDeploymentMetricsTask task_{stop_, [] { return std::uint64_t{1234567}; }};
};

TEST_F(UploadDeploymentMetricsTaskTest, UploadsOnlyAfterACollectionNewerThanTheLastUpload) {
  EXPECT_FALSE(task_.ShouldUpload(*connection_));  // nothing collected yet
  RecordCollection();
  EXPECT_TRUE(task_.ShouldUpload(*connection_));  // never uploaded
  SetAdminField(*connection_, DeplMetricsLastUploadFieldID, UTF8Ref("Tue, 15 Dec 2026 09:59:59 +0000"));
  EXPECT_TRUE(task_.ShouldUpload(*connection_));
  SetAdminField(*connection_, DeplMetricsLastUploadFieldID, UTF8Ref("Tue, 15 Dec 2026 11:00:00 +0100"));
  EXPECT_FALSE(task_.ShouldUpload(*connection_));  // the same instant
  SetAdminField(*connection_, DeplMetricsLastUploadFieldID, UTF8Ref("Wed, 16 Dec 2026 10:00:00 +0000"));
  EXPECT_FALSE(task_.ShouldUpload(*connection_));

  SetAdminField(*connection_, DeplMetricsLastUploadFieldID, UTF8Ref("Mon, 14 Dec 2026 10:00:00 +0000"));
  struct Case {
    const char* airgap;
    bool uploads;
  };
  const Case cases[] = {{"0", true}, {"1", false}, {"00", false}, {"no", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.airgap);
    SetSetting("ORVServer", "AirgapMode", "Enabled", c.airgap);
    EXPECT_EQ(task_.ShouldUpload(*connection_), c.uploads);
  }

  // A stop request ends the delay and the upload with it, also without a delay.
  SetSetting("ORVServer", "AirgapMode", "Enabled", "0");
  stop_.Set();
  EXPECT_FALSE(task_.ShouldUpload(*connection_));
  SetMetricsSetting("UseRandomInterval", "1");
  EXPECT_FALSE(task_.ShouldUpload(*connection_));
  EXPECT_FALSE(task_.IsDue());
}

TEST_F(UploadDeploymentMetricsTaskTest, PostsTheSaltedIdentifierAndEveryRowOverHTTPS) {
  DeploymentMetrics other;
  other.tag = AutoUString<UTF8>(UTF8Ref("rest"));
  other.lastChanged = ParseDateTime(UTF8Ref(Collected));
  other.metrics = R"({"a":1})";
  SetDeploymentMetrics(*connection_, other);
  RecordCollection();

  LoopbackMetricsReceiver receiver({200});
  PointAt(receiver);
  task_(*connection_);
  ASSERT_EQ(receiver.Requests().size(), 1u);
  const auto request = receiver.Requests().front();
  EXPECT_TRUE(request.head.starts_with("POST /metrics HTTP/1.1\r\n"));
  EXPECT_NE(request.head.find("\r\nContent-Type: application/json"), std::string::npos);

  const std::string salt = GetDeploymentMetricsSalt(*connection_);
  EXPECT_EQ(salt.size(), 32u);
  const std::string identifier = SHA256Hex(salt + "1234567");
  EXPECT_EQ(MakeDeploymentIdentifier(salt, 1234567), identifier);
  EXPECT_NE(identifier, SHA256Hex("VevOzo1234567"));
  const std::string changed = std::string(FormatDateTime(ParseDateTime(UTF8Ref(Collected))).View());
  EXPECT_EQ(request.body, "{\"serial\":\"" + identifier +
                              "\",\"metrics\":[{\"tag\":\"platform\",\"metrics\":[{\"number_of_sites\":\"2\"}],"
                              "\"lastChanged\":\"" + changed + "\"},{\"tag\":\"rest\",\"metrics\":{\"a\":1},"
                              "\"lastChanged\":\"" + changed + "\"}]}");

  // Delivered: recorded, so the next check has nothing new to send.
  EXPECT_NE(LastUpload(), "<none>");
  task_(*connection_);
  EXPECT_EQ(receiver.Requests().size(), 1u);
  // The salt is made once: the identifier stays.
  EXPECT_EQ(GetDeploymentMetricsSalt(*connection_), salt);
}

TEST_F(UploadDeploymentMetricsTaskTest, OnlyA200AnswerCountsAsDelivered) {
  RecordCollection();
  LoopbackMetricsReceiver receiver({404, 204});
  PointAt(receiver);
  for (const char* reason : {"Not Found", "204"}) {  // 204: no phrase known, its number
    try {
      task_(*connection_);
      FAIL() << "a non-200 answer was taken as delivered";
    } catch (const ExceptionPL& e) {
      EXPECT_EQ(e.GetMessage().ToStdString(), std::string("Error during metrics upload: ") + reason);
    }
    EXPECT_EQ(LastUpload(), "<none>");
  }
  EXPECT_EQ(receiver.Requests().size(), 2u);
}

TEST_F(UploadDeploymentMetricsTaskTest, NothingIsSentWithoutAnHTTPSURL) {
  RecordCollection();
  auto* writer = new RecordingLogWriter({"debug"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  task_(*connection_);  // no URL
  const auto lines = writer->Formatted();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[UploadDeploymentMetricsTask] Upload URL is empty"), lines.end());

  LoopbackMetricsReceiver receiver({});
  SetMetricsSetting("UploadURL", "http://127.0.0.1:1/metrics");
  EXPECT_THROW(task_(*connection_), DeploymentMetricsUploadURLRefused);
  EXPECT_EQ(LastUpload(), "<none>");
}

TEST_F(UploadDeploymentMetricsTaskTest, AnUntrustedEndpointIsAFailedUpload) {
  RecordCollection();
  LoopbackMetricsReceiver receiver({200});
  SetMetricsSetting("UploadURL", receiver.URL());  // its certificate is not trusted
  EXPECT_ANY_THROW(task_(*connection_));
  EXPECT_EQ(LastUpload(), "<none>");
}

}  // namespace
