#include "Shared/Portable/Net/HTTPClientWriter.h"

#include "Shared/Portable/Net/HTTPPlugInInterface.h"
#include "Shared/Portable/Net/HTTPServerConfiguration.h"
#include "Shared/Portable/Net/WriteCGIResponse.h"
#include "tests/Shared/Portable/Net/Transfer/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

class HTTPClientWriterTest : public ::testing::Test {
protected:
  HTTPServerConfiguration configuration{UTF8Ref("ClientWriterTest")};
  std::atomic<bool> stopping{false};
};

TEST_F(HTTPClientWriterTest, ReadsTheBodyAndWritesAWholeCGIResponse) {
  TestClient client = MakeTestClient("POST", "/upload", {{"Content-Length", "5"}});
  ASSERT_EQ(::send(client.peer.Get(), "hello", 5, 0), 5);
  {
    HTTPPlugInInterface request(client.request, configuration, stopping);
    HTTPClientWriter writer(request);
    std::string body;
    std::uint8_t buffer[3];
    std::size_t count = 0;
    while (writer.ReadClient(MutableData(buffer, sizeof buffer), count)) {
      ASSERT_GT(count, 0u);
      body.append(reinterpret_cast<const char*>(buffer), count);
    }
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(body, "hello");
    EXPECT_TRUE(WriteCGITextResponseNoHeaders(writer, ConstData(std::string_view("ok")), 200));
  }
  const std::string response = client.ReadAvailable();
  EXPECT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n")) << response;
  EXPECT_TRUE(response.ends_with("\r\nx-orvane-itclient-status: 1\r\n\r\nok")) << response;
  // Not a response the server's writer started: the connection is not reused.
  EXPECT_TRUE(client.closed);
}

TEST_F(HTTPClientWriterTest, FailuresAreFalseButAStopRaises) {
  TestClient client = MakeTestClient("GET", "/");
  HTTPPlugInInterface request(client.request, configuration, stopping);
  HTTPClientWriter writer(request);
  client.peer = OwnedDescriptor();
  const std::string large(10'000, 'x');
  EXPECT_FALSE(writer.WriteClient(ConstData(std::string_view(large))));
  EXPECT_THROW(writer.Receive(ConstData(std::string_view(large))), WriteClientError);

  stopping = true;
  EXPECT_THROW(writer.WriteClient(ConstData(std::string_view("x"))), HTTPPlugInAbortException);
  EXPECT_THROW(writer.CheckInterrupt(), HTTPPlugInAbortException);
  std::uint8_t buffer[4];
  std::size_t count = 0;
  EXPECT_THROW(writer.ReadClient(MutableData(buffer, sizeof buffer), count), HTTPPlugInAbortException);
}

}  // namespace
