#include "Shared/Portable/Net/WriteCGIResponse.h"

#include "Shared/Portable/Net/ClientWriter.h"
#include "Shared/Portable/Net/HTTPDate.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Collects what is written; fails the write numbered failAt (from 1).
class RecordingClientWriter : public ClientWriter {
public:
  bool WriteClient(ConstData bytes) override {
    if (++writes == failAt) return false;
    written.append(bytes.View());
    return true;
  }
  bool ReadClient(MutableData, std::size_t& count) override {
    count = 0;
    return false;
  }
  void SetStatus(std::int32_t code, UTF8Ref message) override {
    statusCode = code;
    statusMessage = message.ToStdString();
  }
  void CheckInterrupt() override {}

  std::string written;
  int writes = 0;
  int failAt = 0;
  std::int32_t statusCode = -1;
  std::string statusMessage;
};

const char* const Cache =
    "Cache-Control: no-cache\r\nCache-Control: private\r\nExpires: 0\r\nPragma: no-cache\r\n"
    "Strict-Transport-Security: max-age=31536000; includeSubDomains\r\n";

TEST(WriteCGIResponseTest, WritesTheFixedHeadAndTheBody) {
  struct Case {
    std::int32_t status;
    const char* statusLine;
    const char* tail;
  };
  for (const Case& c : {Case{200, "HTTP/1.1 200 OK\r\n", "Content-Length: 2\r\nx-orvane-itclient-status: 1\r\n\r\nok"},
                        Case{500, "HTTP/1.1 500 Internal Error\r\n", "Content-Length: 2\r\n\r\nok"}}) {
    SCOPED_TRACE(c.status);
    RecordingClientWriter writer;
    EXPECT_TRUE(WriteCGITextResponseNoHeaders(writer, ConstData(std::string_view("ok")), c.status));
    const std::string expected = std::string(c.statusLine) + "Date: (.*)\r\nMIME-Version: 1\\.0\r\n" +
                                 "Content-Type: text/plain; charset=utf-8\r\n";
    std::smatch match;
    ASSERT_TRUE(std::regex_search(writer.written, match, std::regex("^" + expected))) << writer.written;
    EXPECT_TRUE(std::regex_match(match[1].str(), std::regex("[A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d GMT")))
        << match[1];
    EXPECT_EQ(writer.written.substr(match.length()), std::string(Cache) + c.tail);
    EXPECT_EQ(writer.statusCode, c.status);
    EXPECT_EQ(writer.statusMessage, "ok");
  }
}

TEST(WriteCGIResponseTest, AnExtraDateLineReplacesTheGeneratedOneOnlyInItsExactCase) {
  struct Case {
    const char* extra;
    std::size_t dateLines;
  };
  for (const Case& c : {Case{"Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n", 1}, Case{"date: Sun, 06 Nov 1994 08:49:37 GMT\r\n", 2},
                        Case{"X-A: 1\r\nDate: x\r\n", 1}, Case{"Date:\r\n", 2}}) {
    SCOPED_TRACE(c.extra);
    RecordingClientWriter writer;
    EXPECT_TRUE(WriteCGIHTMLResponse(writer, ConstData(std::string_view("<p>")), UTF8Ref(std::string_view(c.extra)), 404));
    EXPECT_TRUE(writer.written.starts_with("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_NE(writer.written.find(std::string("Content-Type: text/html; charset=utf-8\r\n") + c.extra + "Cache-Control"),
              std::string::npos);
    std::size_t dates = 0;
    for (const char* prefix : {"\nDate: ", "\ndate: ", "\nDate:\r"})
      for (std::size_t p = writer.written.find(prefix); p != std::string::npos; p = writer.written.find(prefix, p + 1))
        ++dates;
    EXPECT_EQ(dates, c.dateLines);
  }
}

TEST(WriteCGIResponseTest, AFailedWriteIsReportedNotRaised) {
  struct Case {
    int failAt;
    const char* message;
  };
  for (const Case& c : {Case{1, "Unable to WriteClient header"}, Case{2, "Unable to WriteClient body"}}) {
    RecordingClientWriter writer;
    writer.failAt = c.failAt;
    EXPECT_FALSE(WriteCGITextResponse(writer, ConstData(std::string_view("body")), "", 200));
    EXPECT_EQ(writer.statusCode, 0);
    EXPECT_EQ(writer.statusMessage, c.message);
  }
  // An empty body is not written and still succeeds.
  RecordingClientWriter writer;
  writer.failAt = 2;
  EXPECT_TRUE(WriteCGITextResponse(writer, ConstData(), "", 200));
  EXPECT_EQ(writer.writes, 1);
  EXPECT_TRUE(writer.written.ends_with("Content-Length: 0\r\nx-orvane-itclient-status: 1\r\n\r\n"));
}

TEST(WriteCGIResponseTest, ReasonPhrasesOfTheirOwnTable) {
  struct Case {
    std::int32_t code;
    const char* text;
  };
  for (const Case& c : {Case{200, "200 OK"}, Case{302, "302 Object Moved"}, Case{401, "401 Unauthorized"},
                        Case{403, "403 Forbidden"}, Case{405, "405 Method Not Allowed"},
                        Case{503, "503 Service Unavailable"}, Case{206, "206 Internal Error"},
                        Case{301, "301 Internal Error"}, Case{500, "500 Internal Error"}})
    EXPECT_EQ(FormatCGIStatusText(c.code).Ref().View(), c.text);
}

TEST(HTTPDateTest, BothFormsWriteEveryFieldInTwoDigits) {
  // 1994-11-06 08:49:37 UTC, and 2001-02-03 04:05:06 UTC.
  EXPECT_EQ(FormatHTTPDateAt(784'111'777'000'000, true).Ref().View(), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(FormatHTTPDateAt(784'111'777'000'000, false).Ref().View(), "06 Nov 1994 08:49:37 +0000");
  EXPECT_EQ(FormatHTTPDateAt(981'173'106'000'000, true).Ref().View(), "Sat, 03 Feb 2001 04:05:06 GMT");
  EXPECT_EQ(FormatHTTPDate(false).Ref().Length(), 26u);
}

}  // namespace
