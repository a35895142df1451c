#include "Shared/Portable/Net/HTTPPlugInInterface.h"

#include "Shared/Portable/Net/HTTPRequestParameters.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class HTTPPlugInInterfaceTest : public TemporaryHive {
protected:
  void SetUp() override {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    peer_ = pair[1];
    request_ = std::make_shared<HTTPRequestParameters>(
        ClientConnection(OwnedDescriptor(pair[0]), nullptr, ParseIPAddress(UTF8Ref("10.0.0.7")), false));
    request_->SetMethod(UTF8Ref("GET"));
    request_->SetURL(UTF8Ref("/page?a=1"));
  }
  void TearDown() override { ::close(peer_); }

  std::unique_ptr<HTTPPlugInInterface> Make() {
    return std::make_unique<HTTPPlugInInterface>(request_, configuration_, stopping_);
  }
  void AddHeaders(std::initializer_list<std::pair<const char*, const char*>> headers) {
    for (const auto& [name, value] : headers)
      request_->Headers().Add(UTF8Ref(std::string_view(name)), UTF8Ref(std::string_view(value)));
  }
  // What the peer can read now.
  std::string Received() {
    std::string bytes;
    char buffer[4096];
    while (::poll(std::array<pollfd, 1>{pollfd{peer_, POLLIN, 0}}.data(), 1, 100) == 1) {
      const ssize_t count = ::recv(peer_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (count <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
  }

  HTTPServerConfiguration configuration_{UTF8Ref("ORVRelay")};
  std::atomic<bool> stopping_{false};
  std::shared_ptr<HTTPRequestParameters> request_;
  int peer_ = -1;
};

TEST_F(HTTPPlugInInterfaceTest, ComparesOriginsBySchemeHostAndPort) {
  struct Case {
    const char* host;
    const char* referer;
    const char* origin;
    bool sameOrigin;
  };
  const Case cases[] = {
      {"server:52311", nullptr, nullptr, true},
      {"server:52311", "http://server:52311/console", nullptr, true},
      {"server:52311", "http://SERVER:52311/", nullptr, true},
      {"server:52311", "http://evil/server:52311", nullptr, false},
      {"server:52311", "http://server:52311.evil/", nullptr, false},
      {"server:52311", "https://server:52311/", nullptr, false},
      {"server:52311", "http://server/", nullptr, false},
      {"server:52311", "http://other:52311/", "http://server:52311", true},
      {"server:52311", "http://server:52311/", "http://other:52311", false},
      {nullptr, "http://server:52311/", nullptr, false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (c.host != nullptr) AddHeaders({{"Host", c.host}});
    if (c.referer != nullptr) AddHeaders({{"Referer", c.referer}});
    if (c.origin != nullptr) AddHeaders({{"Origin", c.origin}});
    EXPECT_EQ(Make()->IsSameOriginRequest(), c.sameOrigin) << (c.referer ? c.referer : "") << " "
                                                           << (c.origin ? c.origin : "");
  }
}

TEST_F(HTTPPlugInInterfaceTest, BuildsURLsAndRedirectsToTheConfiguredHost) {
  AddHeaders({{"Host", "attacker.example"}});
  configuration_.useTLS = true;
  configuration_.hostName.Assign(UTF8Ref("server.example"));
  auto request = Make();
  EXPECT_EQ(request->GetRequestURL().ToStdString(), "http://attacker.example/page?a=1");
  EXPECT_EQ(request->GetRequestBaseURL().ToStdString(), "https://attacker.example");
  EXPECT_FALSE(request->IsSecureConnection());
  const HTTPResponse redirect = request->MakeHTTPSRedirect();
  EXPECT_EQ(redirect.GetStatusCode(), 301);
  EXPECT_EQ(redirect.GetHeaders().FindFirst(UTF8Ref("Location")).ToStdString(), "https://server.example/page?a=1");
}

TEST_F(HTTPPlugInInterfaceTest, ClosesTheConnectionWithoutACompleteResponse) {
  // A handler that sends nothing: no byte goes out and the connection ends.
  Make().reset();
  EXPECT_FALSE(request_->Connection().IsOpen());

  TearDown();
  SetUp();
  {
    auto request = Make();
    SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse200(UTF8Ref("done")));
  }
  EXPECT_TRUE(request_->Connection().IsOpen());
  const std::string sent = Received();
  EXPECT_EQ(sent.rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_EQ(sent.substr(sent.size() - 4), "done");

  TearDown();
  SetUp();
  configuration_.useKeepAlive = false;
  {
    auto request = Make();
    SendHTTPResponse(request->GetResponseReceiver(), MakeTextResponse200(UTF8Ref("done")));
  }
  EXPECT_FALSE(request_->Connection().IsOpen());
}

TEST_F(HTTPPlugInInterfaceTest, ReadsTheBodyUpToItsLength) {
  AddHeaders({{"Content-Length", "6"}});
  request_->Buffer().begin[0] = 'a';
  request_->Buffer().begin[1] = 'b';
  request_->SetCarriedOver(0, 2);
  ASSERT_EQ(::send(peer_, "cdefGET /next", 13, 0), 13);
  auto request = Make();
  EXPECT_EQ(request->GetRequestContentLength(), 6u);
  std::string body(6, '\0');
  request->Read(MutableData(reinterpret_cast<std::uint8_t*>(body.data()), body.size()));
  EXPECT_EQ(body, "abcdef");
  EXPECT_TRUE(request->AtEnd());
  std::uint8_t more[4];
  MutableData rest(more, more + 4);
  request->ReadSome(rest);
  EXPECT_EQ(rest.begin, more);  // the next request's bytes are left alone
}

TEST_F(HTTPPlugInInterfaceTest, AbortsEveryOperationOnceTheServerStops) {
  AddHeaders({{"Content-Length", "3"}});
  auto request = Make();
  EXPECT_NO_THROW(request->GetClientAddress());
  stopping_ = true;
  EXPECT_THROW(request->GetClientAddress(), HTTPPlugInAbortException);
  EXPECT_THROW(request->AtEnd(), HTTPPlugInAbortException);
  std::uint8_t byte;
  MutableData range(&byte, &byte + 1);
  EXPECT_THROW(request->ReadSome(range), HTTPPlugInAbortException);
  EXPECT_THROW(request->Receive(ConstData(&byte, &byte + 1)), HTTPPlugInAbortException);
  request.reset();
  EXPECT_FALSE(request_->Connection().IsOpen());
}

TEST_F(HTTPPlugInInterfaceTest, TimesOutAClientThatSendsNothing) {
  AddHeaders({{"Content-Length", "3"}});
  auto request = Make();
  request->SetResponseTimeout(20'000);
  std::uint8_t body[3];
  EXPECT_THROW(request->Read(MutableData(body, body + 3)), HTTPPlugInTimeoutException);
}

}  // namespace
