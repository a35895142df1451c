#include "Shared/Portable/Net/CGIParameterMgr.h"

#include "Shared/Portable/MIME/MultipartFormDataReceiver.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

CGIParameterMgr FromQuery(std::string_view url) { return CGIParameterMgr(URLInfo(url)); }

std::vector<std::string> ValuesOf(const CGIParameterMgr& mgr, std::string_view name) {
  std::vector<std::string> values;
  for (const auto& value : mgr.Get(name).Values()) values.push_back(value.ToStdString());
  return values;
}

TEST(CGIParameterMgr, ReadsTheQueryAndKeepsTheURLWithoutIt) {
  const std::string url = "x://h/p?a=1&a=2&b=&q=a+b%26c&=v;y=1&x#f";
  const CGIParameterMgr mgr = FromQuery(url);
  EXPECT_EQ(ValuesOf(mgr, "a"), (std::vector<std::string>{"1", "2"}));
  EXPECT_THROW(mgr.GetValue("a"), MoreThanOneURLValue);
  EXPECT_FALSE(mgr.Has("b"));
  EXPECT_FALSE(mgr.Has("x"));
  EXPECT_EQ(mgr.GetOptionalValue("b").View(), "");
  EXPECT_EQ(mgr.GetValue("q").View(), "a b&c");
  EXPECT_EQ(mgr.GetValue("").View(), "v");
  EXPECT_EQ(mgr.GetValue("y").View(), "1");
  EXPECT_EQ(mgr.URLWithoutQuery().View(), "x://h/p#f");
  EXPECT_EQ(FromQuery("x://h/p").Parameters().size(), 0u);
}

TEST(CGIParameterMgr, MissingNamesAndSeveralValuesRaiseWithTheirMessages) {
  const CGIParameterMgr mgr = FromQuery("x:/?Name=1&a=1&a=2");
  EXPECT_FALSE(mgr.Has("name"));
  try {
    mgr.Get("name");
    FAIL();
  } catch (const URLParameterNotFound& e) {
    EXPECT_STREQ(e.what(), "Parameter \"name\" not found.");
  }
  try {
    mgr.GetValue("a");
    FAIL();
  } catch (const MoreThanOneURLValue& e) {
    EXPECT_STREQ(e.what(), "More than one value exists for parameter \"a\" when only one was expected.");
  }
  EXPECT_EQ(mgr.GetOrEmpty("none").Values().size(), 0u);
}

TEST(CGIParameterMgr, TypedGettersReadTheOnlyValue) {
  const CGIParameterMgr mgr =
      FromQuery("x:/?f1=0&f2=false&t1=False&t2=no&t3=00&n=-42&big=4294967296&u=4294967295&word=abc");
  for (std::string_view name : {"f1", "f2"}) EXPECT_FALSE(mgr.GetBool(name)) << name;
  for (std::string_view name : {"t1", "t2", "t3"}) EXPECT_TRUE(mgr.GetBool(name)) << name;
  EXPECT_FALSE(CGIParameter().GetBool());
  EXPECT_EQ(mgr.GetInt64("n"), -42);
  EXPECT_EQ(mgr.GetUInt32("u"), 4294967295u);
  EXPECT_THROW(mgr.GetUInt32("big"), NumeralTooLarge);
  EXPECT_THROW(mgr.GetInt32Or("big", 7), NumeralTooLarge);
  EXPECT_THROW(mgr.GetInt64("word"), NotANumeral);
  EXPECT_EQ(mgr.GetInt32Or("absent", 7), 7);
  EXPECT_EQ(mgr.GetInt64Or("absent", -7), -7);
  EXPECT_EQ(mgr.GetUInt32Or("absent", 9u), 9u);
  EXPECT_TRUE(mgr.GetBoolOr("absent", true));
  EXPECT_FALSE(mgr.GetBoolOr("f1", true));
  EXPECT_THROW(mgr.GetBool("absent"), URLParameterNotFound);
}

TEST(CGIParameterMgr, AddAppendsAndTakeValueRemoves) {
  CGIParameterMgr mgr = FromQuery("x:/?a=1&b=2");
  CGIParameter more("a", "3");
  more.SetContentType("text/plain");
  mgr.Add(more);
  EXPECT_EQ(ValuesOf(mgr, "a"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(mgr.Get("a").ContentType().View(), "");
  EXPECT_EQ(mgr.TakeValue("b").View(), "2");
  EXPECT_FALSE(mgr.Has("b"));
  EXPECT_FALSE(mgr.Remove("b"));
  EXPECT_TRUE(mgr.Remove("a"));
}

TEST(CGIParameterMgr, URLEncodedBodiesRefuseInnerLineBreaks) {
  const auto fromBody = [](std::string_view body) {
    ConstDataReader reader{ConstData(body)};
    return CGIParameterMgr(reader, "application/x-www-form-urlencoded");
  };
  EXPECT_EQ(fromBody("a=1\r\n").GetValue("a").View(), "1");
  for (std::string_view bad : {"a=1\r\nb=2", "a=1\nb=2", "a=1\r", "a=1\n\r\n"})
    EXPECT_THROW(fromBody(bad), InvalidParameterString) << bad;

  CGIParameterMgr mgr = FromQuery("x:/?keep=1");
  EXPECT_THROW(mgr.LoadURLEncoded("new=1&x=\n"), InvalidParameterString);
  EXPECT_FALSE(mgr.Has("new"));
  mgr.LoadURLEncoded("new=1");
  EXPECT_TRUE(mgr.Has("keep"));
  mgr.LoadBody("other=1", "");
  EXPECT_FALSE(mgr.Has("keep"));
  EXPECT_TRUE(mgr.Has("other"));
}

TEST(CGIParameterMgr, BodiesOverTheLimitAreRefused) {
  const std::string body = "a=" + std::string(98, 'x');
  ConstDataReader fits{ConstData(body)};
  EXPECT_EQ(CGIParameterMgr(fits, "", 100).GetValue("a").Length(), 98u);
  const std::string longer = body + "x";  // the reader does not own its bytes
  ConstDataReader tooLong{ConstData(longer)};
  try {
    CGIParameterMgr(tooLong, "", 100);
    FAIL();
  } catch (const HTTPBodySizeLimitReached& e) {
    EXPECT_STREQ(e.what(),
                 "The request cannot be fulfilled because the maximum size for the HTTP body has been reached.");
  }
}

const std::string_view MultipartBody =
    "preamble\r\n"
    "--AaB03x\r\n"
    "Content-Disposition: form-data; name=\"field\"\r\n"
    "\r\n"
    "line 1\r\n"
    "\r\n"
    "line 3\r\n"
    "--AaB03x\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Disposition: form-data; name=\"upload\"; filename=\"notes.txt\"\r\n"
    "\r\n"
    "file text\r\n"
    "--AaB03x\r\n"
    "Content-Disposition: form-data; name=\"empty\"\r\n"
    "\r\n"
    "\r\n"
    "--AaB03x\r\n"
    "Content-Disposition: form-data; name=\"field\"\r\n"
    "\r\n"
    "second\r\n"
    "--AaB03x--\r\n";

TEST(CGIParameterMgr, ReadsMultipartFormFields) {
  for (std::string_view type : {"multipart/form-data; boundary=AaB03x", "multipart/form-data; boundary=\"AaB03x\"",
                                "multipart/form-data; boundary=AaB03x; charset=utf-8"}) {
    ConstDataReader reader{ConstData(MultipartBody)};
    const CGIParameterMgr mgr(reader, type);
    EXPECT_EQ(ValuesOf(mgr, "field"), (std::vector<std::string>{"line 1\n\nline 3", "second"})) << type;
    EXPECT_EQ(mgr.GetValue("upload").View(), "file text") << type;
    EXPECT_EQ(mgr.Get("upload").ContentType().View(), "text/plain; charset=utf-8") << type;
    EXPECT_EQ(mgr.Get("field").ContentType().View(), "") << type;
    EXPECT_EQ(mgr.GetValue("ts__filename").View(), "notes.txt") << type;
    EXPECT_FALSE(mgr.Has("empty")) << type;
  }
  // Without "boundary=" the body is read as URL-encoded text.
  CGIParameterMgr plain;
  plain.LoadBody("a=1", "multipart/form-data");
  EXPECT_TRUE(plain.Has("a"));
}

TEST(CGIParameterMgr, MultipartBodiesHaveAPartLimit) {
  std::string body;
  for (std::size_t i = 0; i <= MultipartFormDataReceiver::DefaultPartLimit; ++i)
    body += "--b\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\nv\r\n";
  body += "--b--\r\n";
  CGIParameterMgr mgr;
  EXPECT_THROW(mgr.LoadBody(body, "multipart/form-data; boundary=b"), TooManyFormDataParts);
}

}  // namespace
