#include "Shared/Portable/Net/HTTPResponse.h"

#include "Shared/Portable/Net/HTTPHeaderInserter.h"
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Net/HTTPResponseMaker.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every event of a response as one line of text.
class EventRecorder : public HTTPResponseReceiver {
public:
  void StartResponse(std::int32_t statusCode, UTF8Ref reasonPhrase) override {
    events.push_back("status " + std::to_string(statusCode) + " " + reasonPhrase.ToStdString());
  }
  DataReceiver& StartHeader(UTF8Ref name) override {
    events.push_back("header " + name.ToStdString());
    return text_;
  }
  void EndHeader() override { events.push_back("value " + Take()); }
  DataReceiver& StartBody() override {
    events.push_back("body");
    return text_;
  }
  void EndResponse() override { events.push_back("end " + Take()); }

  std::vector<std::string> events;

private:
  class Text : public DataReceiver {
  public:
    void Start() override { bytes += "<"; }
    void Receive(ConstData range) override { bytes.append(range.View()); }
    void End() override { bytes += ">"; }
    std::string bytes;
  };
  std::string Take() { return std::exchange(text_.bytes, std::string()); }
  Text text_;
};

using Events = std::vector<std::string>;

TEST(HTTPResponse, MakersSetBodyAndHeaders) {
  const struct {
    HTTPResponse response;
    std::int32_t code;
    std::string body;
    std::string contentType;
    std::string itClientStatus;
  } cases[] = {
      {MakeTextResponse(202, "hi"), 202, "hi", "text/plain; charset=UTF-8", ""},
      {MakeTextResponse200("hi"), 200, "hi", "text/plain; charset=UTF-8", ""},
      {MakeXMLResponse(400, "<a/>"), 400, "<a/>", "application/xml", ""},
      {MakeBinaryResponse(std::string_view("\0\xff", 2)), 200, std::string("\0\xff", 2), "application/octet-stream",
       ""},
      {MakeHTMLErrorResponse(404), 404,
       "<!DOCTYPE html><html><head><title>Error</title></head><body><h1>404 -- Not Found</h1></body></html>",
       "text/html; charset=UTF-8", ""},
      {MakeHTMLErrorResponse(299), 299,
       "<!DOCTYPE html><html><head><title>Error</title></head><body><h1>299 -- </h1></body></html>",
       "text/html; charset=UTF-8", ""},
      {MakeITClientStatusResponse(200), 200, "", "", "1"},
      {MakeITClientStatusResponse(404), 404, "", "", "0"},
      {MakeITClientStatusTextResponse(500, "oops"), 500, "oops", "text/plain; charset=UTF-8", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.response.GetStatusCode(), c.code);
    EXPECT_EQ(c.response.GetBody().View(), c.body);
    EXPECT_EQ(c.response.GetHeaders().FindFirst("Content-Type").View(), c.contentType) << c.body;
    EXPECT_EQ(c.response.GetHeaders().FindFirst("x-orvane-itclient-status").View(), c.itClientStatus) << c.body;
  }
}

TEST(HTTPResponse, ReasonPhrases) {
  EXPECT_EQ(GetHTTPReasonPhrase(302).View(), "Object Moved");
  EXPECT_EQ(GetHTTPReasonPhrase(414).View(), "Request-URI Too Long");
  EXPECT_EQ(GetHTTPReasonPhrase(503).View(), "Service Unavailable");
  EXPECT_TRUE(GetHTTPReasonPhrase(418).Empty());
}

TEST(SendHTTPResponse, SendsEventsInProtocolOrder) {
  HTTPResponse response(201, "xy");
  response.AddHeader("B", "2");
  response.AddHeader("a", "1");
  EventRecorder recorder;
  SendHTTPResponse(recorder, response);
  EXPECT_EQ(recorder.events, (Events{"status 201 ", "header a", "value <1>", "header B", "value <2>",
                                     "header Content-Length", "value <2>", "body", "end <xy>"}));
}

TEST(SendHeaderLines, ReplaysReceivedHeaderLines) {
  EventRecorder recorder;
  SendHeaderLines(recorder, "Server: x\r\nX-Long: a\r\n b\r\n\r\nbody: no\r\n");
  EXPECT_EQ(recorder.events, (Events{"header server", "value <x>", "header x-long", "value <a b>"}));
}

TEST(HTTPHeaderInserter, AddsItsHeadersAndStrictTransportSecurityAfterTheStatus) {
  EventRecorder recorder;
  HTTPHeaderMap none;
  HTTPHeaderInserter inserter(recorder, none);
  SendHTTPResponse(inserter, HTTPResponse(200, ""));
  EXPECT_EQ(recorder.events, (Events{"status 200 OK", "header Strict-Transport-Security",
                                     "value <max-age=31536000; includeSubDomains>", "header Content-Length",
                                     "value <0>", "body", "end <>"}));

  EventRecorder second;
  HTTPHeaderMap own;
  own.Add("strict-transport-security", "max-age=1");
  own.Add("X-Extra", "e");
  HTTPHeaderInserter ownInserter(second, own);
  ownInserter.StartResponse(500, "Internal Server Error");
  EXPECT_EQ(second.events, (Events{"status 500 Internal Server Error", "header strict-transport-security",
                                   "value <max-age=1>", "header X-Extra", "value <e>"}));
}

TEST(HTTPResponseMaker, CollectsTheResponseAndForwardsEveryEvent) {
  HTTPResponse source(200, "body bytes");
  source.AddHeader("X-A", "1");
  HTTPResponse collected;
  EventRecorder downstream;
  HTTPResponseMaker maker(collected);
  maker.SetTargets(downstream, collected);
  SendHTTPResponse(maker, source);
  EXPECT_EQ(collected.GetStatusCode(), 200);
  EXPECT_EQ(collected.GetBody().View(), "body bytes");
  EXPECT_EQ(collected.GetHeaders().FindFirst("x-a").View(), "1");
  EXPECT_EQ(collected.GetHeaders().FindFirst("Content-Length").View(), "10");
  EXPECT_EQ(downstream.events, (Events{"status 200 OK", "header X-A", "value <1>", "header Content-Length",
                                       "value <10>", "body", "end <body bytes>"}));
}

TEST(HTTPResponseMaker, CutOffAfterTheStatusHoldsTheReasonPhrase) {
  HTTPResponse collected;
  HTTPResponseMaker maker(collected);
  maker.StartResponse(404, "Not Found");
  EXPECT_EQ(collected.GetStatusCode(), 404);
  EXPECT_EQ(collected.GetBody().View(), "Not Found");
}

TEST(HTTPRequestError, CarriesStatusAndMessage) {
  const HTTPRequestError error(414, "URL too long");
  EXPECT_EQ(error.GetStatusCode(), 414);
  EXPECT_EQ(error.GetMessage().View(), "URL too long");
}

}  // namespace
