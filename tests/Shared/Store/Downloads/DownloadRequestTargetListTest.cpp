#include "Shared/Store/Downloads/DownloadRequestTargetList.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/Downloads/VersionedObjectListReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string SHA1 = std::string(38, 'a') + "0f";
const std::string SHA256 = std::string(62, '1') + "ff";

std::vector<DownloadRequestTarget> Parse(const std::string& body) {
  ConstDataReader reader{ConstData(std::string_view(body))};
  return ParseDownloadRequestTargets(reader);
}

TEST(DownloadTargetText, TargetLines) {
  const struct {
    std::string line;
    DownloadRequestTarget target;
  } cases[] = {
      {"aid=7,index=null,sha1=null,size=null,url=null", MakeURLRequestTarget(7)},
      {"aid=7,index=2,sha1=" + SHA1 + ",size=10,url=http%3A%2F%2Fh%2Fa%20b",
       MakeIndexedDownloadTarget(7, 2, "http://h/a b", DownloadHashItem{"sha1", SHA1}, 10)},
      // Keys of the numbers and the URL are not looked at; digests may follow.
      {"x=7,y=null,sha1=null,z=3,w=u,sha-256=" + SHA256 + ",sha1=" + SHA1,
       DownloadRequestTarget(7, std::nullopt, {{"sha256", SHA256}, {"sha1", SHA1}}, 3, "u")},
      {"aid=7,index=null,SHA256=null,size=3,url=u,sha256=" + SHA256,
       MakeDynamicDownloadTarget(7, {"sha256", SHA256}, 3, "u")},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDownloadRequestTargetText(UTF8Ref(c.line)), c.target) << c.line;

  const std::string refused[] = {
      "aid=7,index=null,sha1=null,size=null",
      "aid=7,index=null,sha1=" + SHA1 + ",size=3,url=u,rsa-sha1=" + SHA1,
      "aid=7,index=null,crc=00,size=3,url=u",
      "aid=x,index=null,sha1=null,size=null,url=null",
      "aid=7,index=null,sha1=zz,size=3,url=u",
      "aid=null,index=null,sha1=null,size=null,url=null",
      "aid=7,index=null,sha1=null,size=null,url=u",
  };
  for (const auto& line : refused)
    EXPECT_THROW(ParseDownloadRequestTargetText(UTF8Ref(line)), NotADownloadRequestTarget) << line;
  EXPECT_THROW(ParseDownloadRequestTargetText(UTF8Ref(refused[1])), DownloadRequestTargetHashAlgorithmsNotUnique);
}

TEST(DownloadRequestTargetList, VersionedBodies) {
  const std::string first = "aid=7,index=1,sha1=null,size=null,url=a";
  const std::string second = "aid=7,index=2,sha1=null,size=null,url=b";
  for (const std::string& body : {"3\n" + first + "\n" + second + "\n\n", "0\r\n" + first + "\r\n\r\n" + second,
                                  "version\n" + first + "\n" + second + "\n"}) {
    const std::vector<DownloadRequestTarget> targets = Parse(body);
    ASSERT_EQ(targets.size(), 2u) << body;
    EXPECT_EQ(targets[0], MakeIndexedDownloadTarget(7, 1, "a"));
    EXPECT_EQ(targets[1], MakeIndexedDownloadTarget(7, 2, "b"));
  }
  EXPECT_TRUE(Parse("").empty());
  EXPECT_THROW(Parse("1\naid=7\n"), NotADownloadRequestTarget);
}

TEST(DownloadRequestTargetList, TheVersionIsKept) {
  const struct {
    const char* body;
    std::optional<std::uint32_t> version;
  } cases[] = {{"3\n", 3}, {"4294967295", 4294967295u}, {"4294967296\n", std::nullopt}, {"v1\n", std::nullopt}};
  for (const auto& c : cases) {
    int objects = 0;
    auto count = [&objects](int) { ++objects; };
    auto parse = [](UTF8Ref) { return 0; };
    VersionedObjectListReceiver<decltype(count), decltype(parse)> list(count, parse);
    LineMaker lines(list);
    ConstDataReader reader{ConstData(std::string_view(c.body))};
    DataReader::CopyTo(reader, lines);
    EXPECT_EQ(list.Version(), c.version) << c.body;
    EXPECT_EQ(objects, 0) << c.body;
  }
}

TEST(DownloadRequestTargetList, StatusAnswer) {
  const DownloadRequestTarget indexed = DownloadRequestTarget(7, 2, {{"sha256", SHA256}, {"sha1", SHA1}}, std::nullopt, "u");
  const std::vector<DownloadTargetStatus> statuses = {
      {indexed, DownloadTargetStatus::Available},
      {MakeURLRequestTarget(9), DownloadTargetStatus::InProcess},
      {DownloadRequestTarget(), 7},
  };
  std::string body;
  StringReceiver receiver(body);
  WriteDownloadTargetStatusList(statuses, receiver);
  EXPECT_EQ(body, "0\naid=7,index=2,sha256=" + SHA256 +
                      ",status=Available\n"
                      "aid=9,index=null,hash=null,status=InProcess\n"
                      "aid=null,index=null,hash=null,status=Unknown\n");

  body.clear();
  WriteDownloadTargetStatusList({}, receiver);
  EXPECT_EQ(body, "0\n");
}

}  // namespace
