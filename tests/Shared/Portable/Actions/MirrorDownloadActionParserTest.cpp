#include "Shared/Portable/Actions/MirrorDownloadActionParser.h"

#include "Shared/Portable/Actions/DownloadList.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

const std::string Sha1(40, 'a');
const std::string Sha256(64, 'b');

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text.data(), text.data() + text.size()); }

struct Parsed {
  DownloadList list;
  ActionClientVersion version;
  bool downloads = false;
  bool any = false;
};

Parsed Parse(const std::string& script, const std::set<std::string>* tolerated = nullptr, bool prefer = false) {
  MirrorDownloadActionParser parser;
  Parsed result;
  result.any = parser.ParseDownloads(Ref(script), result.list, result.version, result.downloads, tolerated, prefer);
  return result;
}

// The class and line number of the error a script raises; "none" when it parses.
std::string ErrorOf(const std::string& script, std::uint32_t* line = nullptr,
                    const std::set<std::string>* tolerated = nullptr) {
  try {
    Parse(script, tolerated);
  } catch (const ActionSyntaxError& e) {
    if (line != nullptr) *line = e.LineNumber();
    std::string name = typeid(e).name();
    return name.substr(name.find_first_not_of("0123456789"));
  }
  return "none";
}

// Which digests are usable is the cryptographic library's answer.
class MirrorDownloadActionParserTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeOpenSSL(false); }
};

struct RequestCase {
  const char* label;
  std::string script;
  std::vector<DownloadRequest> expected;
};

TEST_F(MirrorDownloadActionParserTest, RequestsFromEachCommandForm) {
  const std::vector<RequestCase> cases = {
      {"download with continue if",
       "download http://host/a.exe\ncontinue if {(size of it = 1024) and (sha1 of it = \"" + Sha1 + "\")}\n",
       {{"http://host/a.exe", "size:1024", "sha1:" + Sha1, "", true, 1}}},
      {"continue if with is/equals in other order",
       "download http://host/a\ncontinue if {sha1 of current file Is \"" + Sha1 + "\" and size of current file EQUALS 7}",
       {{"http://host/a", "size:7", "sha1:" + Sha1, "", true, 1}}},
      {"download without continue if", "download http://host/a.exe",
       {{"http://host/a.exe", "size:null", "sha1:null", "", true, 1}}},
      {"save and open words passed over", "download save open \"http://host/b c\"",
       {{"http://host/b c", "size:null", "sha1:null", "", true, 1}}},
      {"download as", "download as local.bin http://host/x",
       {{"http://host/x", "size:null", "sha1:null", "local.bin", true, 1}}},
      {"prefetch with sha1 and sha256 (later algorithm kept without preference)",
       "prefetch f.bin SHA1:" + Sha1 + " size:99 http://h/f sha256:" + Sha256,
       {{"http://h/f", "size:99", "sha1:" + Sha1, "f.bin", true, 1}}},
      {"prefetch with only sha256 after the url", "prefetch f.bin size:5 http://h/f sha256:" + Sha256,
       {{"http://h/f", "size:5", "sha256:" + Sha256, "f.bin", true, 1}}},
      {"prefetch block items numbered in order",
       "begin prefetch block\nadd prefetch item name=a size=1 url=http://h/a sha1=" + Sha1 +
           " ; name=b size = 2 url=http://h/b sha256=" + Sha256 +
           "\nadd nohash prefetch item url=http://h/c name=c\nend prefetch block\n",
       {{"http://h/a", "1", "sha1:" + Sha1, "a", true, 1},
        {"http://h/b", "2", "sha256:" + Sha256, "b", true, 2},
        {"http://h/c", "", "", "c", true, 3}}},
      {"add prefetch item ignores unknown keys",
       "begin prefetch block\nadd prefetch item name=a md5=x foo=bar size=1 url=http://h/a SHA256=" + Sha256 +
           "\nend prefetch block",
       {{"http://h/a", "1", "sha256:" + Sha256, "a", true, 1}}},
      {"downloads in else branch are inactive",
       "if {false}\ndownload http://h/1\nelse\ndownload http://h/2\nendif\ndownload http://h/3",
       {{"http://h/1", "size:null", "sha1:null", "", true, 1},
        {"http://h/2", "size:null", "sha1:null", "", false, 2},
        {"http://h/3", "size:null", "sha1:null", "", true, 3}}},
      {"unknown command skipped without tolerated set", "frobnicate now\ndownload http://h/1",
       {{"http://h/1", "size:null", "sha1:null", "", true, 1}}},
      {"download now is not a server download", "download now http://h/1", {}},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Parsed p = Parse(c.script);
    EXPECT_TRUE(p.list.IsComplete());
    EXPECT_EQ(p.any, !c.expected.empty());
    ASSERT_EQ(p.list.Count(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const DownloadRequest& got = p.list.Requests()[i];
      const DownloadRequest& want = c.expected[i];
      EXPECT_EQ(got.url, want.url);
      EXPECT_EQ(got.size, want.size);
      EXPECT_EQ(got.hash, want.hash);
      EXPECT_EQ(got.name, want.name);
      EXPECT_EQ(got.active, want.active);
      EXPECT_EQ(got.number, want.number);
    }
  }
}

TEST_F(MirrorDownloadActionParserTest, DownloadsFlagAndReuse) {
  // A substituted item counts as a download though nothing can be listed yet.
  const Parsed p = Parse("begin prefetch block\nadd prefetch item {parameter \"x\"}\nend prefetch block");
  EXPECT_TRUE(p.downloads);
  EXPECT_FALSE(p.any);
  EXPECT_FALSE(Parse("// nothing here\nwait cmd").downloads);

  MirrorDownloadActionParser parser;
  DownloadList list;
  ActionClientVersion version;
  bool downloads = false;
  ASSERT_TRUE(parser.ParseDownloads(
      Ref("begin prefetch block\nadd nohash prefetch item url=u\nadd nohash prefetch item url=v\nend prefetch block"),
      list, version, downloads, nullptr, false));
  EXPECT_EQ(version, (ActionClientVersion{{7, 2, 1, 72}}));
  // The parser and the list start afresh: no prefetch-block rule trips, numbers restart.
  ASSERT_TRUE(parser.ParseDownloads(Ref("download http://h/3"), list, version, downloads, nullptr, false));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Requests()[0].number, 1u);
  EXPECT_TRUE(version.IsZero());
}

TEST_F(MirrorDownloadActionParserTest, PreferFirstAlgorithmKeepsEarlierOfAllowedList) {
  const std::string script = "prefetch f SHA1:" + Sha1 + " size:9 http://h/f sha256:" + Sha256;
  EXPECT_EQ(Parse(script, nullptr, true).list.Requests().at(0).hash, "sha256:" + Sha256);
  EXPECT_EQ(Parse(script, nullptr, false).list.Requests().at(0).hash, "sha1:" + Sha1);
  const std::string item = "begin prefetch block\nadd prefetch item sha256=" + Sha256 + " sha1=" + Sha1 +
                           " size=1 url=u\nend prefetch block";
  EXPECT_EQ(Parse(item, nullptr, true).list.Requests().at(0).hash, "sha256:" + Sha256);
  EXPECT_EQ(Parse(item, nullptr, false).list.Requests().at(0).hash, "sha1:" + Sha1);
}

struct ErrorCase {
  const char* label;
  std::string script;
  const char* error;
  std::uint32_t line;
};

TEST_F(MirrorDownloadActionParserTest, Errors) {
  const std::string block = "begin prefetch block\n";
  const std::vector<ErrorCase> cases = {
      {"prefetch without url", "prefetch f sha1:" + Sha1 + " size:1", "PrefetchCommandSyntaxError", 1},
      {"prefetch without accepted hash", "prefetch f size:1 http://h/f md5:abc", "PrefetchCommandSyntaxError", 1},
      {"prefetch with bad size", "prefetch f sha1:" + Sha1 + " size:1x http://h/f", "PrefetchCommandSyntaxError", 1},
      {"prefetch with 39-digit sha1", "wait x\nprefetch f sha1:" + Sha1.substr(1) + " size:1 http://h/f",
       "HashArgumentInvalid", 2},
      {"prefetch with non-hex sha256", "prefetch f size:1 http://h/f sha256:" + std::string(64, 'g'),
       "HashArgumentInvalid", 1},
      {"continue if with short sha1", "download http://h/a\ncontinue if {sha1 of it = \"abc\"}",
       "HashArgumentInvalid", 2},
      {"continue if with bad size", "download http://h/a\ncontinue if {size of it = 12kb}",
       "PrefetchCommandSyntaxError", 2},
      {"name with leading period", "download as .hidden http://h/a", "DownloadNameError", 1},
      {"name with slash", "prefetch a/b sha1:" + Sha1 + " size:1 http://h/f", "DownloadNameError", 1},
      {"name too long for a file", "download as " + std::string(300, 'n') + " http://h/a",
       "ActionSyntaxIllegalFileNameError", 1},
      {"nohash item with digest key", block + "add nohash prefetch item url=u sha256=" + Sha256,
       "HashArgumentNotAllowed", 2},
      {"nohash item with prefixed digest key", block + "add nohash prefetch item url=u rsa-sha1=x",
       "HashArgumentNotAllowed", 2},
      {"nohash item with unknown key", block + "add nohash prefetch item url=u colour=red", "ArgumentUnrecognized", 2},
      {"key without value", block + "add prefetch item url size=1", "ArgumentUnrecognized", 2},
      {"item without url", block + "add prefetch item size=1 sha1=" + Sha1, "URLArgumentMissing", 2},
      {"item without size", block + "add prefetch item url=u sha1=" + Sha1, "SizeArgumentMissing", 2},
      {"item without hash", block + "add prefetch item url=u size=1 md5=x", "HashArgumentMissing", 2},
      {"item with bad size", block + "add prefetch item url=u size=null sha1=" + Sha1,
       "PrefetchCommandSyntaxError", 2},
      {"second item broken", block + "add prefetch item url=u size=1 sha1=" + Sha1 + ";url=v sha1=" + Sha1,
       "SizeArgumentMissing", 2},
      {"nohash item without url", block + "add nohash prefetch item name=a size=1", "URLArgumentMissing", 2},
      {"base rules still apply", "download http://h/a\nbegin prefetch block", "InvalidPrefetchBlockLocation", 2},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::uint32_t line = 0;
    EXPECT_EQ(ErrorOf(c.script, &line), c.error);
    EXPECT_EQ(line, c.line);
  }
}

TEST_F(MirrorDownloadActionParserTest, ToleratedUnknownCommands) {
  const std::set<std::string> words = {"frob", "custom thing"};
  EXPECT_EQ(ErrorOf("  frobnicate\ncustom thing 1\ndownload http://h/a", nullptr, &words), "none");
  std::uint32_t line = 0;
  EXPECT_EQ(ErrorOf("frob\nCustom thing", &line, &words), "UnknownCommand");
  EXPECT_EQ(line, 2u);
  // Inside a prefetch block even a tolerated line is out of place.
  EXPECT_EQ(ErrorOf("begin prefetch block\nfrob\nend prefetch block", &line, &words), "InvalidInsidePrefetchBlock");
  EXPECT_EQ(line, 2u);
  EXPECT_FALSE(IsToleratedUnknownCommand(&words, Ref("fro")));
  EXPECT_TRUE(IsToleratedUnknownCommand(nullptr, Ref("anything")));
}

TEST_F(MirrorDownloadActionParserTest, ValidatorsAlone) {
  MirrorDownloadActionParser parser;
  for (const char* name : {"", "a", "A.b-c_9", "x.", "a..b"}) EXPECT_NO_THROW(parser.ValidateDownloadName(Ref(name)));
  for (const char* name : {".a", "a b", "a:b", "\xc3\xa9"})
    EXPECT_THROW(parser.ValidateDownloadName(Ref(name)), DownloadNameError) << name;

  for (const char* size : {"", "size:null", "null", "size:18446744073709551615", "0"})
    EXPECT_NO_THROW(parser.ValidateSizeArgument(Ref(size))) << size;
  for (const char* size : {"size:", "SIZE:1", "size:18446744073709551616", "-1", "size:nul"})
    EXPECT_THROW(parser.ValidateSizeArgument(Ref(size)), PrefetchCommandSyntaxError) << size;

  for (std::string hash : {std::string("SHA1:NULL"), "sha256:" + Sha256, std::string("Sha1:x")})
    EXPECT_NO_THROW(parser.ValidateHashArgument(Ref(hash))) << hash;
  for (const char* hash : {"md5:abc", "", ":abc", "sha384:abc"})
    EXPECT_THROW(parser.ValidateHashArgument(Ref(hash)), PrefetchCommandSyntaxError) << hash;

  for (std::string hash : {"SHA1:" + Sha1, "sha256:" + std::string(64, 'F'), std::string("md5:zz"), std::string("x")})
    EXPECT_NO_THROW(MirrorDownloadActionParser::ValidateHashValue(Ref(hash), 3)) << hash;
  for (std::string hash : {"sha1:" + Sha1 + "0", "sha256:" + Sha1, "sha1:" + std::string(39, 'a') + "z"}) {
    try {
      MirrorDownloadActionParser::ValidateHashValue(Ref(hash), 3);
      ADD_FAILURE() << hash;
    } catch (const HashArgumentInvalid& e) {
      EXPECT_EQ(e.LineNumber(), 3u);
      EXPECT_EQ(e.GetMessage().View(), "Hash argument is invalid.");
    }
  }
}

TEST_F(MirrorDownloadActionParserTest, AllowedAlgorithmsCopiedAtConstruction) {
  HashAlgorithmSettings& settings = HashAlgorithmSettings::Instance();
  const HashAlgorithmList saved = settings.DownloadAlgorithms();
  EXPECT_EQ(saved.Names(), (std::vector<std::string>{"sha256", "sha1"}));
  const std::vector<std::string> signatures = settings.SignatureAlgorithms().Names();
  MirrorDownloadActionParser before;
  settings.Set({"sha256"}, signatures);
  MirrorDownloadActionParser after;
  settings.Set(saved.Names(), signatures);
  const std::string hash = "sha1:" + Sha1;
  EXPECT_NO_THROW(before.ValidateHashArgument(Ref(hash)));
  EXPECT_THROW(after.ValidateHashArgument(Ref(hash)), PrefetchCommandSyntaxError);
  EXPECT_NO_THROW(after.ValidateHashArgument(Ref("sha1:null")));
}

}  // namespace
