#include "Shared/Portable/DownloadManager/DownloadRequestTarget.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::string SHA1 = std::string(38, '0') + "1f";
const std::string SHA256 = std::string(62, 'e') + "02";

TEST(DownloadRequestTarget, ShapesAndFileNames) {
  using Hashes = std::vector<DownloadHashItem>;
  const Hashes one = {{"sha1", SHA1}};
  const struct {
    std::optional<std::uint32_t> actionID;
    std::optional<std::uint32_t> index;
    Hashes hashes;
    std::optional<std::uint64_t> size;
    std::optional<std::string> url;
    const char* shape;  // U, I, D, or null for none
    const char* fileName;
  } cases[] = {
      {7, std::nullopt, {}, std::nullopt, std::nullopt, "U", "urlrequest_7"},
      {7, 2, {}, std::nullopt, "http://h/x", "I", "indexed_7_2"},
      {7, 2, one, 5, "http://h/x", "I", "indexed_7_2"},
      {7, std::nullopt, one, 5, "http://h/y", "D", nullptr},
      {7, std::nullopt, {}, std::nullopt, "http://h/x", nullptr, nullptr},
      {7, std::nullopt, one, std::nullopt, "http://h/y", nullptr, nullptr},
      {7, std::nullopt, {}, 5, std::nullopt, nullptr, nullptr},
      {7, 2, {}, std::nullopt, std::nullopt, nullptr, nullptr},
      {std::nullopt, 2, one, 5, "http://h/x", nullptr, nullptr},
      {std::nullopt, std::nullopt, {}, std::nullopt, std::nullopt, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const std::string label = c.shape ? c.shape : "none";
    if (c.shape == nullptr) {
      EXPECT_THROW(DownloadRequestTarget(c.actionID, c.index, c.hashes, c.size, c.url), NotADownloadRequestTarget);
      continue;
    }
    const DownloadRequestTarget target(c.actionID, c.index, c.hashes, c.size, c.url);
    EXPECT_EQ(target.IsURLRequest(), label == "U") << label;
    EXPECT_EQ(target.IsIndexed(), label == "I") << label;
    EXPECT_EQ(target.IsDynamic(), label == "D") << label;
    EXPECT_EQ(DownloadTargetFileName(target), c.fileName ? c.fileName : "dynamic_" + SHA1) << label;
  }
}

TEST(DownloadRequestTarget, OrderByActionHashesSizeIndexAndURL) {
  DownloadRequestTarget noAction;
  noAction.url = "http://h/a";
  // Each target sorts before the next one.
  const DownloadRequestTarget ordered[] = {
      MakeURLRequestTarget(7),
      MakeIndexedDownloadTarget(7, 1, "http://h/b", DownloadHashItem{"sha256", "00"}),
      MakeIndexedDownloadTarget(7, 1, "http://h/b", DownloadHashItem{"sha1", "0000"}),
      DownloadRequestTarget(7, 1, {{"sha1", "0000"}, {"sha1", "01"}}, std::nullopt, "http://h/b"),
      MakeIndexedDownloadTarget(7, 1, "http://h/b", DownloadHashItem{"sha1", "01"}, 3),
      MakeIndexedDownloadTarget(7, 1, "http://h/b", DownloadHashItem{"sha1", "01"}, 4),
      MakeIndexedDownloadTarget(7, 1, "http://h/b", DownloadHashItem{"sha1", "01"}),
      MakeIndexedDownloadTarget(7, 2, "http://h/a", DownloadHashItem{"sha1", "01"}),
      MakeIndexedDownloadTarget(7, 2, "http://h/b", DownloadHashItem{"sha1", "01"}),
      MakeURLRequestTarget(9),
      noAction,
  };
  for (std::size_t i = 0; i < std::size(ordered); ++i)
    for (std::size_t j = 0; j < std::size(ordered); ++j)
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;

  // Equivalent URLs are one key; digests that differ only in their algorithm
  // tell nothing apart.
  std::set<DownloadRequestTarget> keys = {MakeIndexedDownloadTarget(7, 1, "http://h/%7Ex"),
                                          MakeIndexedDownloadTarget(7, 1, "http://h/~x")};
  EXPECT_EQ(keys.size(), 1u);
  keys = {MakeIndexedDownloadTarget(7, 1, "http://h/x", DownloadHashItem{"sha1", "01"}),
          MakeIndexedDownloadTarget(7, 1, "http://h/x", DownloadHashItem{"md5", "01"})};
  EXPECT_EQ(keys.size(), 1u);
}

TEST(DownloadRequestTarget, Descriptions) {
  DownloadRequestTarget sha256Only = MakeIndexedDownloadTarget(3, 2, "u", DownloadHashItem{"sha256", SHA256});
  DownloadRequestTarget twoSHA1 = DownloadRequestTarget(3, 2, {{"sha1", ""}, {"sha1", SHA1}}, std::nullopt, "u");
  const struct {
    DownloadRequestTarget target;
    std::string text;
  } cases[] = {
      {DownloadRequestTarget(), "aid=null,index=null,sha1=null,size=null,url=null"},
      {DownloadRequestTarget(12, 1, {{"sha1", SHA1}, {"sha256", SHA256}}, 1024, "x y/z~"),
       "aid=12,index=1,sha1=" + SHA1 + ",size=1024,url=x%20y%2fz~,sha256=" + SHA256},
      {sha256Only, "aid=3,index=2,sha1=null,size=null,url=u,sha256=" + SHA256},
      {twoSHA1, "aid=3,index=2,sha1=null,size=null,url=u,sha1=" + SHA1},
      {MakeURLRequestTarget(4294967295u), "aid=4294967295,index=null,sha1=null,size=null,url=null"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeDownload(c.target), c.text);
}

}  // namespace
