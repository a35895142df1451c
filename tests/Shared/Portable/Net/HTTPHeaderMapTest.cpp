#include "Shared/Portable/Net/HTTPHeaderMap.h"

#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs Contents(const HTTPHeaderMap& headers) {
  Pairs pairs;
  for (auto position = headers.Begin(); !position.AtEnd(); position.Next())
    pairs.emplace_back(position.Name().ToStdString(), position.Value().ToStdString());
  return pairs;
}

// The size limit is shared by the whole process: each test that lowers it
// puts the old one back.
class ScopedHeadersSizeLimit {
public:
  explicit ScopedHeadersSizeLimit(std::uint32_t bytes) : saved_(GetHTTPHeadersSizeLimit()) {
    SetHTTPHeadersSizeLimit(bytes);
  }
  ~ScopedHeadersSizeLimit() { SetHTTPHeadersSizeLimit(saved_); }

private:
  std::uint32_t saved_;
};

TEST(HTTPHeaderMap, NamesFoldCaseKeepFirstSpellingAndIterateInFoldedOrder) {
  HTTPHeaderMap headers;
  headers.Add("b", "1");
  headers.Add("Accept", "text/html");
  headers.Add("c", "3");
  headers.Add("accept", "text/plain");
  headers.Add("ACCEPT", "text/html");
  EXPECT_EQ(Contents(headers), (Pairs{{"Accept", "text/html"},
                                      {"Accept", "text/plain"},
                                      {"Accept", "text/html"},
                                      {"b", "1"},
                                      {"c", "3"}}));
  EXPECT_EQ(headers.FindFirst("aCCept").View(), "text/html");
  EXPECT_TRUE(headers.FindFirst("missing").Empty());
  EXPECT_TRUE(headers.Find("missing").AtEnd());
  EXPECT_EQ(headers.Find("missing"), headers.End());

  auto position = headers.Find("ACCEPT");
  const auto values = headers.GetValues(position);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[1].View(), "text/plain");
  position.Next();
  EXPECT_EQ(position.Value().View(), "text/plain");
  EXPECT_TRUE(headers.GetValues(headers.End()).empty());
}

TEST(HTTPHeaderMap, AddAllAppendsUnderTheExistingSpelling) {
  HTTPHeaderMap first;
  first.Add("Set-Cookie", "a=1");
  HTTPHeaderMap second;
  second.Add("set-cookie", "b=2");
  second.Add("Age", "5");
  first.AddAll(second);
  EXPECT_EQ(Contents(first), (Pairs{{"Age", "5"}, {"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}}));
}

TEST(HTTPHeaderMap, RefusesLineBreaksAndNulInNamesAndValues) {
  HTTPHeaderMap headers;
  const std::string_view bad[] = {"a\rb", "a\nb", std::string_view("a\0b", 3)};
  for (auto text : bad) {
    EXPECT_THROW(headers.Add(text, "v"), HTTPHeaderTextInvalid);
    EXPECT_THROW(headers.Add("X-Name", text), HTTPHeaderTextInvalid);
  }
  EXPECT_TRUE(headers.Empty());
}

TEST(HTTPHeaderMap, SizeLimitRefusesAnAddWithoutChangingTheMap) {
  ScopedHeadersSizeLimit limit(800 * 1024);
  HTTPHeaderMap headers;
  headers.Add("Accept", "x");
  const std::string huge(800 * 1024 + 1, 'v');
  try {
    headers.Add("X-Huge", huge);
    FAIL() << "no size-limit error";
  } catch (const ExceptionPL& e) {
    EXPECT_EQ(e.GetMessage().View(), "The maximun allowed size for HTTP headers has been reached.");
  }
  EXPECT_EQ(Contents(headers), (Pairs{{"Accept", "x"}}));
  headers.Add("X-Small", "y");
  EXPECT_EQ(headers.FindFirst("x-small").View(), "y");
}

TEST(HTTPHeaderMap, SizeCountsOverheadPerNameAndValueSlot) {
  HTTPHeaderMap headers;
  headers.Add("Ab", "xyz");
  EXPECT_EQ(headers.EstimatedSize(), 120u + 2 + 96 + 3);
  // The next Add counts the existing map and both new texts rounded up to
  // 15 bytes: 221 + 15 + 15 = 251.
  {
    ScopedHeadersSizeLimit limit(250);
    EXPECT_THROW(headers.Add("C", "d"), HTTPHeadersTooLarge);
  }
  {
    ScopedHeadersSizeLimit limit(251);
    EXPECT_NO_THROW(headers.Add("C", "d"));
  }
}

TEST(CheckHeaderLineSize, MeasuresTheLineStorage) {
  ScopedHeadersSizeLimit limit(100);
  AutoUString<UTF8> line(UTF8Ref("short"));
  EXPECT_NO_THROW(CheckHeaderLineSize(line));  // 64 bytes of inline room
  line.Append(UTF8Ref(std::string(100, 'x')));
  EXPECT_THROW(CheckHeaderLineSize(line), HTTPHeadersTooLarge);
}

TEST(GetContentLength, ReadsTheWholeFirstValue) {
  HTTPHeaderMap none;
  EXPECT_EQ(GetContentLength(none), 0u);

  const struct {
    std::string_view value;
    int outcome;  // 0 parsed, 1 NotANumeral, 2 NumeralTooLarge
    std::uint64_t length;
  } cases[] = {
      {"12", 0, 12},
      {"18446744073709551615", 0, 18446744073709551615u},
      {"12 ", 1, 0},
      {"", 1, 0},
      {"-1", 1, 0},
      {"18446744073709551616", 2, 0},
  };
  for (const auto& c : cases) {
    HTTPHeaderMap headers;
    headers.Add("content-length", c.value);
    headers.Add("Content-Length", "99");
    switch (c.outcome) {
      case 0: EXPECT_EQ(GetContentLength(headers), c.length) << c.value; break;
      case 1: EXPECT_THROW(GetContentLength(headers), NotANumeral) << c.value; break;
      default: EXPECT_THROW(GetContentLength(headers), NumeralTooLarge) << c.value; break;
    }
  }
}

TEST(ParseHTTPHeaders, ReadsFieldsUpToTheEmptyLine) {
  const auto headers = ParseHTTPHeaders(
      "Content-Type: text/plain\r\n"
      "X-Folded: one\r\n"
      "\ttwo\n"
      "x-multi: a\r\n"
      "X-Multi: b\r\n"
      "\r\n"
      "Ignored: body\r\n");
  EXPECT_EQ(Contents(headers), (Pairs{{"content-type", "text/plain"},
                                      {"x-folded", "one two"},
                                      {"x-multi", "a"},
                                      {"x-multi", "b"}}));
}

TEST(ParseHTTPHeaders, PassesSizeLimitFailuresOut) {
  ScopedHeadersSizeLimit limit(300);
  EXPECT_THROW(ParseHTTPHeaders("A: 1\r\nB: 2\r\nC: 3\r\n\r\n"), HTTPHeadersTooLarge);
}

TEST(StatusLine, ReadsCodeAndReasonPhrase) {
  const struct {
    std::string_view line;
    std::uint32_t code;
    std::string_view phrase;
  } cases[] = {
      {"HTTP/1.1 200 OK", 200, "OK"},
      {"http/1.0 404 Not Found", 404, "Not Found"},
      {"HTTP/1.1\t302 \tObject Moved\r\n", 302, "Object Moved"},
      {"HTTP/1.1 299 ", 299, ""},
      {"HTTP/1.1 500", 500, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadStatusCode(c.line), c.code) << c.line;
    EXPECT_EQ(ReadReasonPhrase(c.line).View(), c.phrase) << c.line;
  }
}

TEST(StatusLine, RefusesLinesWithoutPrefixOrCode) {
  EXPECT_THROW(ReadStatusCode("ICY 200 OK"), NoHTTPStatusCode);
  EXPECT_THROW(ReadStatusCode("HTTP"), NoHTTPStatusCode);
  EXPECT_TRUE(ReadReasonPhrase("ICY 200 OK").Empty());
  EXPECT_THROW(ReadStatusCode("HTTP/1.1 OK"), NotANumeral);
  EXPECT_THROW(ReadStatusCode("HTTP/1.1 4294967296 Big"), NumeralTooLarge);
}

}  // namespace
