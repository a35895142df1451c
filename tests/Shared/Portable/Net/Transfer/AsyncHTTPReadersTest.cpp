#include "Shared/Portable/Net/Transfer/AsyncHTTPFileReader.h"
#include "Shared/Portable/Net/Transfer/AsyncHTTPResponseReader.h"

#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Takes at most `limit` bytes of each write.
class CollectingWriter : public AsyncDataWriter {
public:
  explicit CollectingWriter(std::uint64_t limit = UINT64_MAX) : limit_(limit) {}
  std::uint64_t Write(ConstData bytes) override {
    const std::size_t n = std::min<std::uint64_t>(bytes.Length(), limit_);
    text.append(bytes.View().substr(0, n));
    return n;
  }
  std::string text;

private:
  std::uint64_t limit_;
};

std::string ReadAllOf(AsyncDataReader& reader, std::uint64_t allowance, std::uint64_t writerLimit = UINT64_MAX) {
  CollectingWriter writer(writerLimit);
  for (int guard = 0; !reader.AtEnd() && guard < 100'000; ++guard) reader.ReadInto(writer, allowance);
  EXPECT_TRUE(reader.AtEnd());
  return writer.text;
}

constexpr std::int64_t Modified = 784'111'777'000'000;  // Sun, 06 Nov 1994 08:49:37
const std::string LastModified = "Last-Modified: Sun, 06 Nov 1994 08:49:37 +0000\r\n";

class AsyncHTTPFileReaderTest : public ::testing::Test {
protected:
  std::unique_ptr<AsyncHTTPFileReader> Reader(const std::string& content, ByteRange range) {
    WriteTestFile(directory.Join("f"), content);
    auto file = std::make_unique<WindowsPlatform::FileReadingPath>(directory.Location("f"));
    HTTPHeaderMap headers;
    headers.Add("X-B", "2");
    headers.Add("X-A", "1");
    return std::make_unique<AsyncHTTPFileReader>(std::move(file), range, Modified, headers, "Common: c\r\n");
  }

  TemporaryDirectory directory;
};

TEST_F(AsyncHTTPFileReaderTest, ServesTheWholeFileOrTheClippedRange) {
  struct Case {
    ByteRange range;
    std::string head;
    std::string body;
  };
  const std::string whole = "HTTP/1.1 200 OK\r\nCommon: c\r\nContent-Length: 10\r\n";
  const Case cases[] = {
      {{0, UINT64_MAX}, whole, "0123456789"},
      {{0, 9}, whole, "0123456789"},
      {{2, 5}, "HTTP/1.1 206 Partial Content\r\nCommon: c\r\nContent-Range: bytes 2-5/10\r\nContent-Length: 4\r\n", "2345"},
      {{7, 7}, "HTTP/1.1 206 Partial Content\r\nCommon: c\r\nContent-Range: bytes 7-7/10\r\nContent-Length: 1\r\n", "7"},
      {{3, UINT64_MAX}, "HTTP/1.1 206 Partial Content\r\nCommon: c\r\nContent-Range: bytes 3-9/10\r\nContent-Length: 7\r\n", "3456789"},
      {{20, 30}, "HTTP/1.1 206 Partial Content\r\nCommon: c\r\nContent-Range: bytes 9-9/10\r\nContent-Length: 1\r\n", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.first);
    for (std::uint64_t allowance : {1u, 7u, 4096u}) {
      auto reader = Reader("0123456789", c.range);
      EXPECT_EQ(ReadAllOf(*reader, allowance, 3), c.head + LastModified + "X-A: 1\r\nX-B: 2\r\n\r\n" + c.body);
    }
  }
}

TEST_F(AsyncHTTPFileReaderTest, AnEmptyFileIsAnEmptyWholeBody) {
  auto reader = Reader("", {0, UINT64_MAX});
  EXPECT_EQ(ReadAllOf(*reader, 100), "HTTP/1.1 200 OK\r\nCommon: c\r\nContent-Length: 0\r\n" + LastModified +
                                         "X-A: 1\r\nX-B: 2\r\n\r\n");
}

TEST_F(AsyncHTTPFileReaderTest, ReadsAheadAsFarAsTheAllowanceForLargeFiles) {
  std::string content;
  for (int i = 0; i < 300'000; ++i) content.push_back(static_cast<char>('a' + i % 26));
  auto reader = Reader(content, {0, UINT64_MAX});
  const std::string served = ReadAllOf(*reader, 65'536, 10'000);
  ASSERT_GT(served.size(), content.size());
  EXPECT_EQ(served.substr(served.size() - content.size()), content);
}

TEST_F(AsyncHTTPFileReaderTest, AFileCutShorterWhileServedFailsTheTransfer) {
  auto reader = Reader("0123456789", {0, UINT64_MAX});
  WriteTestFile(directory.Join("f"), "0123");
  CollectingWriter writer;
  EXPECT_THROW(
      for (int i = 0; i < 10 && !reader->AtEnd(); ++i) reader->ReadInto(writer, 4096), ServedFileTruncated);
}

TEST(AsyncHTTPResponseReaderTest, WritesTheWholeResponseByteByByte) {
  HTTPResponse response(404, "gone");
  response.AddHeader("X-Z", "z");
  AsyncHTTPResponseReader reader(response, "Common: c\r\n");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(ReadAllOf(reader, 1), "HTTP/1.1 404 Not Found\r\nCommon: c\r\nX-Z: z\r\nContent-Length: 4\r\n\r\ngone");

  // A Content-Length of the response, in any case, is the only one.
  HTTPResponse sized(200, "ab");
  sized.AddHeader("content-length", "2");
  AsyncHTTPResponseReader sizedReader(sized, "");
  EXPECT_EQ(ReadAllOf(sizedReader, 4096), "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nab");
}

}  // namespace
