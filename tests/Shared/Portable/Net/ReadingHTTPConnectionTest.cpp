#include "Shared/Portable/Net/ReadingHTTPConnection.h"

#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/ParseIPAddress.h"
#include "Shared/Portable/Net/SocketError.h"
#include "Shared/Portable/Net/SocketSet.h"
#include "tests/Shared/Portable/Net/RecordingHTTPServerLogger.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ReadingHTTPConnectionTest : public TemporaryHive {
protected:
  void SetUp() override {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    server_ = pair[0];
    peer_ = pair[1];
    const int size = 1 << 20;
    ::setsockopt(peer_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  }
  void TearDown() override {
    if (peer_ >= 0) ::close(peer_);
  }

  std::unique_ptr<ReadingHTTPConnection> MakeReader(std::int64_t now = 0) {
    ClientConnection connection(OwnedDescriptor(server_), nullptr, ParseIPAddress(UTF8Ref("127.0.0.1")), false);
    return std::make_unique<ReadingHTTPConnection>(std::move(connection), configuration_, logger_, now, ConstData());
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(::send(peer_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  }
  // Reads while bytes wait; the HTTP status of a refused head, 0 when the
  // head is complete, -1 while it is not, -2 for any other failure.
  static int ReadAll(ReadingHTTPConnection& reader) {
    try {
      while (!reader.IsFinished() && WaitReadable(reader.Socket(), 0)) reader.ReadFromSocket(0);
    } catch (const HTTPRequestError& error) {
      EXPECT_TRUE(reader.IsFinished());
      return error.GetStatusCode();
    } catch (...) {
      EXPECT_TRUE(reader.IsFinished());
      return -2;
    }
    return reader.IsFinished() ? 0 : -1;
  }
  int Parse(const std::string& head) {
    reader_ = MakeReader();
    Send(head);
    return ReadAll(*reader_);
  }

  HTTPServerConfiguration configuration_{UTF8Ref("ORVRelay")};
  RecordingHTTPServerLogger logger_;
  std::unique_ptr<ReadingHTTPConnection> reader_;
  int server_ = -1;
  int peer_ = -1;
};

TEST_F(ReadingHTTPConnectionTest, AnswersMalformedHeadsWithTheirStatus) {
  struct Case {
    const char* head;
    int status;
  };
  const Case cases[] = {
      {"GET /a HTTP/1.1\r\nHost: x\r\n\r\n", 0},
      {"GET /a HTTP/1.1\nHost: x\n\n", 0},
      {"DELETE /a HTTP/1.1\r\nX: 1\r\n\r\n", 0},
      {"get / HTTP/1.1\r\nHost: x\r\n\r\n", 501},
      {"HEAD / HTTP/1.1\r\nHost: x\r\n\r\n", 501},
      {"GET /\r\nHost: x\r\n\r\n", 400},
      {"GET\r\nHost: x\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n\r\n", 400},
      {"\r\n", 400},
      {"GET / HTTP/1.1\r\nNoColon\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\n: value\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nA: b\rc\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\n", 0},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\n", -1},
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Parse(c.head), c.status) << c.head;
    reader_.reset();
    TearDown();
  }
}

TEST_F(ReadingHTTPConnectionTest, ParsesTheHeadWhateverTheReadSizes) {
  const std::string head = "PUT /path?q=1 HTTP/1.1\r\nHost:  example  \r\nX-A: 1\r\nX-A: 2\r\n\r\n";
  for (const std::size_t piece : {head.size(), std::size_t{1}, std::size_t{3}}) {
    SetUp();
    reader_ = MakeReader();
    for (std::size_t at = 0; at < head.size(); at += piece) {
      Send(head.substr(at, piece));
      ASSERT_EQ(ReadAll(*reader_), at + piece >= head.size() ? 0 : -1) << piece;
    }
    const auto request = reader_->Request();
    EXPECT_EQ(request->Method().ToStdString(), "PUT");
    EXPECT_EQ(request->URL().ToStdString(), "/path?q=1");
    EXPECT_EQ(request->Headers().FindFirst(UTF8Ref("host")).ToStdString(), "example");
    const auto values = request->Headers().GetValues(request->Headers().Find(UTF8Ref("X-A")));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].ToStdString(), "2");
    EXPECT_TRUE(request->CarriedOver().Empty());
    reader_.reset();
    TearDown();
  }
}

TEST_F(ReadingHTTPConnectionTest, BoundsLinesByTheMaximumLength) {
  const std::string prefix = "GET /";
  const std::string suffix = " HTTP/1.1";
  const std::string longest = prefix + std::string(32768 - prefix.size() - suffix.size(), 'a') + suffix;
  ASSERT_EQ(longest.size(), 32768u);
  EXPECT_EQ(Parse(longest + "\r\nHost: x\r\n\r\n"), 0);
  TearDown();
  SetUp();
  EXPECT_EQ(Parse(prefix + "a" + longest.substr(prefix.size()) + "\r\nHost: x\r\n\r\n"), 414);
  TearDown();
  SetUp();
  EXPECT_EQ(Parse("GET / HTTP/1.1\r\nX: " + std::string(40000, 'v') + "\r\n\r\n"), 414);
}

TEST_F(ReadingHTTPConnectionTest, CarriesPipelinedBytesIntoTheNextRequest) {
  ASSERT_EQ(Parse("POST /1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /2 HTTP/1.1\r\nHost: y\r\n\r\nGET /3"), 0);
  auto first = reader_->Request();
  EXPECT_EQ(first->CarriedOver().View(), "abcGET /2 HTTP/1.1\r\nHost: y\r\n\r\nGET /3");
  std::uint8_t body[3];
  MutableData bodyRange(body, body + 3);
  EXPECT_EQ(first->TakeCarriedOver(bodyRange), 3u);
  reader_.reset();

  ReadingHTTPConnection second(std::move(first->Connection()), configuration_, logger_, 0, first->CarriedOver());
  first.reset();
  ASSERT_TRUE(second.HasUnparsedBytes());
  second.FeedUnparsed();
  ASSERT_TRUE(second.IsFinished());
  EXPECT_EQ(second.Request()->URL().ToStdString(), "/2");
  EXPECT_EQ(second.Request()->CarriedOver().View(), "GET /3");
  EXPECT_FALSE(second.HasUnparsedBytes());
}

TEST_F(ReadingHTTPConnectionTest, ClosesIdleConnectionsAfterTheReadTimeOut) {
  configuration_.readTimeOutMicroseconds = 1000;
  reader_ = MakeReader(5000);
  reader_->CheckReadTimeOut(6000);
  EXPECT_FALSE(reader_->IsFinished());
  Send("GET / HT");
  reader_->ReadFromSocket(7000);
  reader_->CheckReadTimeOut(7900);
  EXPECT_FALSE(reader_->IsFinished());
  EXPECT_TRUE(logger_.Lines().empty());
  reader_->CheckReadTimeOut(8001);
  EXPECT_TRUE(reader_->IsFinished());
  EXPECT_EQ(logger_.Lines(), std::vector<std::string>{"debug: Closing HTTP connection on 127.0.0.1"});
}

TEST_F(ReadingHTTPConnectionTest, ReportsAPeerThatClosed) {
  reader_ = MakeReader();
  Send("GET / HTTP/1.1\r\n");
  ::close(peer_);
  peer_ = -1;
  try {
    while (WaitReadable(reader_->Socket(), 1'000'000)) reader_->ReadFromSocket(0);
    ADD_FAILURE() << "no failure";
  } catch (const SocketClosedError&) {
    EXPECT_TRUE(reader_->IsFinished());
  }
}

}  // namespace
