#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/Interface/ServerDataRowEncoding.h"
#include "Shared/Database/Interface/ServerDataWriter.h"
#include "Shared/Database/Interface/ServerDataWriterWithErrors.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPResponseMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zlib/ZlibDataMaker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Inflate(UTF8Ref compressed) {
  std::string plain;
  StringReceiver target(plain);
  ZlibDecompressingDataMaker inflater;
  inflater.SetTarget(&target);
  DataReceiver::ReceiveAll(inflater, compressed.AsData());
  return plain;
}

std::string Body(const HTTPResponse& response) { return response.GetBody().ToStdString(); }

HTTPHeaderMap AcceptEncoding(const char* value) {
  HTTPHeaderMap headers;
  if (value != nullptr) headers.Add("Accept-Encoding", UTF8Ref(std::string_view(value)));
  return headers;
}

TEST(ServerDataWriterTest, NoRowsIsStatus200AndOneEndMarkerDeflatedOnlyForExactlyDeflate) {
  struct Case {
    const char* acceptEncoding;
    bool deflated;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"deflate", true}, Case{"gzip, deflate", false},
                        Case{"Deflate", false}, Case{"identity", false}}) {
    SCOPED_TRACE(c.acceptEncoding == nullptr ? "(none)" : c.acceptEncoding);
    HTTPResponse response;
    HTTPResponseMaker maker(response);
    const HTTPHeaderMap headers = AcceptEncoding(c.acceptEncoding);
    ServerDataWriter<std::uint64_t> writer(maker, headers);
    writer.BeginRows();
    writer.EndRows();
    EXPECT_EQ(response.GetStatusCode(), 200);
    EXPECT_EQ(response.GetHeaders().FindFirst("Content-Type").ToStdString(), "application/octet-stream");
    EXPECT_EQ(response.GetHeaders().FindFirst("Content-Encoding").ToStdString(), c.deflated ? "deflate" : "");
    EXPECT_EQ(c.deflated ? Inflate(response.GetBody()) : Body(response), std::string(1, '\0'));
  }
}

TEST(ServerDataWriterTest, RowsAreMarkedAndEncodedLittleEndian) {
  HTTPResponse response;
  HTTPResponseMaker maker(response);
  const HTTPHeaderMap headers;
  ServerDataWriter<DeletedObjectRow> writer(maker, headers);
  writer.BeginRows();
  writer.Row({0x01020304u, true});
  writer.Row({7u, false});
  writer.EndRows();
  EXPECT_EQ(Body(response), std::string("\x01\x04\x03\x02\x01\x01"
                                        "\x01\x07\x00\x00\x00\x00"
                                        "\x00",
                                        13));
}

TEST(ServerDataWriterTest, ComputerRowsCarryTheirIDFlagAndLastReportTime) {
  HTTPResponse response;
  HTTPResponseMaker maker(response);
  const HTTPHeaderMap headers;
  ServerDataWriter<ComputerRow> writer(maker, headers);
  writer.BeginRows();
  // 1970-01-01 00:00:01 UTC, then one hour east of it.
  writer.Row({static_cast<ComputerID>(0x01020304), false, DateTime(1'000'000, TimeZone())});
  ComputerRow deleted{static_cast<ComputerID>(-1), true, DateTime(0, TimeZone())};
  deleted.lastReportTime.SetZone(TimeZone(3600));
  writer.Row(deleted);
  writer.EndRows();
  EXPECT_EQ(Body(response), std::string("\x01\x04\x03\x02\x01\x00"
                                        "\x40\x42\x0f\x00\x00\x00\x00\x00"
                                        "\x00\x00\x00\x00"
                                        "\x01\xff\xff\xff\xff\x01"
                                        "\x00\x00\x00\x00\x00\x00\x00\x00"
                                        "\x10\x0e\x00\x00"
                                        "\x00",
                                        37));
}

// Counts the body bytes that reach the client without keeping them.
class CountingResponse : public HTTPResponseReceiver {
public:
  class Counter : public DataReceiver {
  public:
    void Start() override {}
    void Receive(ConstData range) override { bytes += range.Length(); }
    void End() override { ended = true; }
    std::uint64_t bytes = 0;
    bool ended = false;
  };
  DataReceiver& StartBody() override { return body; }
  Counter body;
};

TEST(ServerDataWriterTest, RowsReachTheClientAsTheyArriveNotAtTheEnd) {
  CountingResponse response;
  const HTTPHeaderMap headers;
  ServerDataWriter<std::uint64_t> writer(response, headers);
  writer.BeginRows();
  constexpr std::uint64_t rows = 200000;
  for (std::uint64_t i = 0; i < rows; ++i) {
    writer.Row(i);
    ASSERT_EQ(response.body.bytes, (i + 1) * 9) << "row " << i << " was held back";
  }
  writer.EndRows();
  EXPECT_EQ(response.body.bytes, rows * 9 + 1);
  EXPECT_TRUE(response.body.ended);
}

TEST(ServerDataWriterTest, ADeflatedStreamIsCompressedOnTheFly) {
  CountingResponse response;
  HTTPHeaderMap headers = AcceptEncoding("deflate");
  ServerDataWriter<std::uint64_t> writer(response, headers);
  writer.BeginRows();
  std::uint64_t seed = 88172645463325252ull;
  for (int i = 0; i < 100000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    writer.Row(seed);
  }
  // Random rows do not compress: most of them must already have left.
  EXPECT_GT(response.body.bytes, 100000u * 9 / 2);
  writer.EndRows();
  EXPECT_TRUE(response.body.ended);
}

TEST(ServerDataWriterWithErrorsTest, EndsWithTheEndMarkerAndTheErrorTrailerAndNeverCompresses) {
  HTTPResponse response;
  HTTPResponseMaker maker(response);
  ServerDataWriterWithErrors<std::uint64_t> writer(maker);
  writer.BeginRows();
  writer.EndRows();
  writer.Finish({});
  EXPECT_EQ(response.GetStatusCode(), 200);
  EXPECT_EQ(response.GetHeaders().FindFirst("Content-Type").ToStdString(), "application/octet-stream");
  EXPECT_EQ(response.GetHeaders().FindFirst("Content-Encoding").ToStdString(), "");
  EXPECT_EQ(Body(response), std::string(5, '\0'));

  HTTPResponse withErrors;
  HTTPResponseMaker second(withErrors);
  ServerDataWriterWithErrors<std::uint64_t> failing(second);
  failing.BeginRows();
  failing.Row(1);
  failing.EndRows();
  failing.Finish({{AutoUString<UTF8>("remedo #3 'x'"), AutoUString<UTF8>("bad")}});
  EXPECT_EQ(Body(withErrors), std::string("\x01\x01\0\0\0\0\0\0\0"
                                          "\x00"
                                          "\x01\0\0\0"
                                          "\x0d\0\0\0remedo #3 'x'"
                                          "\x03\0\0\0bad",
                                          9 + 1 + 4 + 4 + 13 + 4 + 3));
}

TEST(JSONErrorResponseTest, AccessDeniedAndBadRequest) {
  const HTTPResponse denied = MakeAccessDeniedResponse();
  EXPECT_EQ(denied.GetStatusCode(), 403);
  EXPECT_EQ(denied.GetHeaders().FindFirst("Content-Type").ToStdString(), "application/json");
  EXPECT_EQ(Body(denied), R"({"format":"Access is denied","arguments":[]})");
  const HTTPResponse quoted = MakeJSONErrorResponse(500, "a \"b\"");
  EXPECT_EQ(Body(quoted), R"({"format":"a \"b\"","arguments":[]})");
  const HTTPResponse bad = MakeBadRequestResponse("Missing required arguments");
  EXPECT_EQ(bad.GetStatusCode(), 400);
  EXPECT_EQ(Body(bad), "Bad Request: Missing required arguments");
}

}  // namespace
