#include "Shared/Portable/Masthead/Masthead.h"

#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"
#include "Shared/Portable/Masthead/MastheadMaker.h"
#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

using MastheadTest::MastheadEntity;
using MastheadTest::SignBySite;
using MastheadTest::SiteHeaders;

const std::string OperatorPart =
    "Content-Type: text/plain\nContent-ID: Operator-List\n\nversion=2\n"
    ":seq=1:cn=Ann:type=master:dbname=ann:actions=Enable:dbis=false:\n"
    ":seq=2:cn=Bob:type=master:dbname=bob:actions=Disable:dbis=false:\n";
const std::string NamePart = "Content-Type: text/plain\n\nThe Test Site";
const std::string CertificatePart = "Content-Type: text/plain\nContent-ID: encryption-certificate\n\nCERT";
const std::string IconPart = "Content-Type: image/x-bmp\n\nBM";

// Reads the headers and parts without a signature.
struct Unverified {
  explicit Unverified(const std::string& text) {
    MastheadHeaderSetMaker headers;
    headers.Bind(fields, MastheadFormatVersion);
    MastheadPartLocator parts;
    parts.Reset(ranges);
    ParseUnverifiedMasthead(ConstData(text), headers, parts);
  }
  MastheadHeaderFields fields;
  MastheadPartRanges ranges;
};

// The exception a refusal carried into NoAuthorizedSignature, raised again.
template <class Expected>
bool RefusedBecauseOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const NoAuthorizedSignature& refusal) {
    if (refusal.Cause() == nullptr) return false;
    try {
      refusal.Cause()->Rethrow();
    } catch (const Expected&) {
      return true;
    } catch (...) {
      return false;
    }
  }
  return false;
}

class MastheadParseTest : public MastheadTest::Fixture {};

TEST_F(MastheadParseTest, ReadsHeadersPartsAndOperatorsOfASignedMasthead) {
  const std::string headers = SiteHeaders +
                              "X-Remedo-Site-Serial-Number: 1 234\n"
                              "X-Remedo-Site-Update-Frequency: TWO weeks\n"
                              "X-Remedo-Site-Masthead-Version: 2\n"
                              "X-ORV-Action-Lock-Omit-Site: a\n"
                              "X-ORV-Action-Lock-Omit-Site: b\n"
                              "X-ORV-Action-Lock-Omit-Site: c\n"
                              "X-ORV-Require-FIPS-Cryptography: 1\n"
                              "X-Relevant-When: true\n"
                              "X-Unknown-Header: ignored\n"
                              "X-Remedo-Site-Download-Hash-Algorithms:  sha512 ;  sha256  \n";
  const std::string text = SignBySite(MastheadEntity(headers, {OperatorPart, NamePart, CertificatePart, IconPart}));

  Masthead masthead;
  Masthead::Parse(masthead, ConstData(text), 1);
  const MastheadHeaderFields& fields = masthead.Headers();
  EXPECT_EQ(fields.SiteName().View(), "TestSite");
  EXPECT_EQ(fields.gatherURL.ToString(), "http://site.test:52311/cgi-bin/site.pl");
  EXPECT_EQ(fields.serialNumber, 1234u);
  EXPECT_EQ(fields.updateFrequency, 1209600LL * 1000000);
  EXPECT_EQ(fields.versionComparison, MastheadVersionComparison::Equal);
  EXPECT_EQ(fields.requireFIPS, 1u);
  EXPECT_EQ(fields.relevance, "true");

  ASSERT_EQ(masthead.OmittedSiteCount(), 3u);
  EXPECT_EQ(masthead.OmittedSite(0), "a");
  EXPECT_EQ(masthead.OmittedSite(2), "c");

  EXPECT_EQ(masthead.DownloadHashAlgorithms(), (std::vector<std::string>{"sha512", "sha256"}));
  EXPECT_TRUE(masthead.DownloadListExcludesSHA1());
  EXPECT_EQ(masthead.SignatureHashAlgorithms(), (std::vector<std::string>{"sha256", "sha1"}));
  EXPECT_FALSE(masthead.SignatureListExcludesSHA1());

  // The ranges point into the whole signed text.
  const MastheadPartRanges& ranges = masthead.PartRanges();
  EXPECT_EQ(MastheadPartRanges::Slice(ConstData(text), ranges.encryptionCertificate).View(), "CERT");
  EXPECT_EQ(MastheadPartRanges::Slice(ConstData(text), ranges.icon).View(), "BM");
  EXPECT_EQ(masthead.DisplayName(), "The Test Site");

  ASSERT_EQ(masthead.OperatorCount(), 2u);
  EXPECT_TRUE(masthead.OperatorAt(0).enabled);
  EXPECT_FALSE(masthead.OperatorAt(1).enabled);
  EXPECT_TRUE(masthead.OperatorAt(0).unique);
  EXPECT_TRUE(masthead.HasOperator(UTF8Ref("BOB")));
  EXPECT_EQ(masthead.FindOperatorBySequence(2).commonName, "Bob");
  EXPECT_THROW(masthead.OperatorAt(2), BadOperatorIndex);

  EXPECT_EQ(masthead.DeploymentID(), 1234u);
  ASSERT_EQ(masthead.Verification().AcceptedChains().size(), 2u);  // SHA-1 and SHA-256 signer infos

  // A copy carries everything.
  const Masthead copy = masthead;
  EXPECT_EQ(copy.OperatorCount(), 2u);
  EXPECT_EQ(copy.DisplayName(), "The Test Site");
}

TEST_F(MastheadParseTest, SignerKindsSelectTheRegistrarChecks) {
  struct Case {
    const char* registrar;
    MastheadSignerKinds kinds;
    bool accepted;
  };
  const Case cases[] = {
      {"enterprise", 1, true},  {"enterprise", 6, false}, {"enterprise", 7, true}, {"enterprise", 15, true},
      {"action", 1, false},     {"action", 6, true},      {"action", 7, true},     {"action", 15, true},
      {"consumer", 7, false},   {"consumer", 15, true},   {"enterprise", 0, false},
  };
  const std::string text = SignBySite(MastheadEntity(SiteHeaders, {NamePart}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.registrar) + " " + std::to_string(c.kinds));
    RegistrarIs(c.registrar);
    Masthead masthead;
    if (c.accepted) {
      EXPECT_NO_THROW(Masthead::Parse(masthead, ConstData(text), c.kinds));
    } else {
      EXPECT_TRUE(RefusedBecauseOf<UnacceptableMastheadType>([&] { Masthead::Parse(masthead, ConstData(text), c.kinds); }));
    }
  }
}

TEST_F(MastheadParseTest, EnterpriseMastheadNeedsItsOwnNonEmptyHeaders) {
  // The organisation header missing: the site certificate's "Test PKI" has
  // nothing to equal.
  const std::string headers =
      "X-Remedo-Site-Name: TestSite\nX-Remedo-Site-Gather-URL: http://site.test:52311/cgi-bin/site.pl\n";
  const std::string text = SignBySite(MastheadEntity(headers, {NamePart}));
  Masthead masthead;
  EXPECT_TRUE(RefusedBecauseOf<UnacceptableMastheadType>([&] { Masthead::Parse(masthead, ConstData(text), 1); }));
}

TEST_F(MastheadParseTest, ActionSiteServerMatchesTheGatherHostWithoutCase) {
  RegistrarIs("action");
  const std::string headers = "X-Remedo-Site-Gather-URL: http://SITE.Test:52311/cgi-bin/site.pl\n";
  Masthead masthead;
  EXPECT_NO_THROW(Masthead::Parse(masthead, ConstData(SignBySite(MastheadEntity(headers, {NamePart}))), 6));
  const std::string elsewhere = "X-Remedo-Site-Gather-URL: http://other.test/cgi-bin/site.pl\n";
  EXPECT_TRUE(RefusedBecauseOf<UnacceptableMastheadType>(
      [&] { Masthead::Parse(masthead, ConstData(SignBySite(MastheadEntity(elsewhere, {NamePart}))), 6); }));
}

TEST_F(MastheadParseTest, DeploymentIDFallsBackToTheSignerSerialAndMarksActionSites) {
  const std::string text = SignBySite(MastheadEntity(SiteHeaders, {NamePart}));
  Masthead masthead;
  Masthead::Parse(masthead, ConstData(text), 7);
  EXPECT_EQ(masthead.DeploymentID(), 3u);  // the site certificate's serial
  EXPECT_EQ(SignerRegistrarKind(masthead.Verification()), 1);

  RegistrarIs("action");
  Masthead action;
  Masthead::Parse(action, ConstData(text), 7);
  EXPECT_EQ(SignerRegistrarKind(action.Verification()), 2);
  EXPECT_EQ(action.DeploymentID(), 0x80000003u);

  const std::string withID =
      SignBySite(MastheadEntity(SiteHeaders + "X-Remedo-Site-Unique-Site-ID: 77\nX-Remedo-Site-Serial-Number: 9\n", {NamePart}));
  Masthead identified;
  Masthead::Parse(identified, ConstData(withID), 7);
  EXPECT_EQ(identified.DeploymentID(), 0x80000000u | 77u);
}

TEST_F(MastheadParseTest, AlteredOrUnsignedMastheadsAreRefused) {
  std::string text = SignBySite(MastheadEntity(SiteHeaders, {NamePart}));
  const std::size_t at = text.find("The Test Site");
  ASSERT_NE(at, std::string::npos);
  text[at] = 'A';
  Masthead masthead;
  EXPECT_THROW(Masthead::Parse(masthead, ConstData(text), 7), NoAuthorizedSignature);
  EXPECT_THROW(Masthead::Parse(masthead, ConstData(MastheadEntity(SiteHeaders, {NamePart})), 7), NoAuthorizedSignature);
}

TEST(MastheadMakerTest, RefusesWhatIsNoMasthead) {
  const std::string noType = "Content-Type: multipart/related; boundary=\"XYZ\"\n\n--XYZ\n\nx\n--XYZ--";
  EXPECT_THROW(Unverified{noType}, NotAMasthead);
  EXPECT_THROW(Unverified{"Content-Type: text/plain\n\nhello"}, NotAMasthead);
  EXPECT_THROW(Unverified{"X-Remedo-Site-Name: x\n\nhello"}, NotAMasthead);

  // Signed content inside signed content, deeper than any masthead nests.
  std::string nested = MastheadEntity(SiteHeaders, {NamePart});
  for (int depth = 0; depth < 10; ++depth) {
    const std::string boundary = "B" + std::to_string(depth);
    nested = "Content-Type: multipart/signed; boundary=\"" + boundary + "\"\n\n--" + boundary + "\n" + nested +
             "\n--" + boundary + "\n\nsignature\n--" + boundary + "--";
  }
  EXPECT_THROW(Unverified{nested}, NotAMasthead);
}

TEST(MastheadMakerTest, UnwrapsSignedContentAndKeepsTheInnermostHeaders) {
  const std::string inner = MastheadEntity("X-Remedo-Site-Name: inner\n", {NamePart});
  const std::string wrapped = "X-Remedo-Site-Name: outer\nContent-Type: multipart/signed; boundary=\"S\"\n\n--S\n" +
                              inner + "\n--S\n\nsignature\n--S--";
  const Unverified read(wrapped);
  EXPECT_EQ(read.fields.siteName.ToString(), "inner");
  EXPECT_EQ(MastheadPartRanges::Slice(ConstData(wrapped), read.ranges.displayName).View(), "The Test Site");
}

TEST(MastheadHeaderSetMakerTest, StoresEachHeaderByItsRule) {
  struct Case {
    std::string headers;
    std::function<bool(const MastheadHeaderFields&)> holds;
    const char* what;
  };
  const std::string longName(300, 'n');
  const Case cases[] = {
      {"x-remedo-SITE-name: " + longName + "\n", [&](auto& f) { return f.siteName.ToString() == longName.substr(0, 256); },
       "cut at 256 bytes"},
      {"X-Remedo-Site-Name: one\nX-Remedo-Site-Name: two\n", [](auto& f) { return f.siteName.ToString() == "two"; },
       "last wins"},
      {"X-Remedo-Site-Update-Frequency: fifteen minutes \n",
       [](auto& f) { return f.updateFrequency == DefaultMastheadUpdateFrequency; }, "a trailing blank is no word"},
      {"X-Remedo-Site-Update-Frequency: fifteen minutes and more\n",
       [](auto& f) { return f.updateFrequency == DefaultMastheadUpdateFrequency; }, "over 16 bytes"},
      {"X-Remedo-Site-Update-Frequency: Half Hour\n", [](auto& f) { return f.updateFrequency == 1800LL * 1000000; },
       "a word"},
      {"X-Remedo-Site-Masthead-Version: 1\n",
       [](auto& f) { return f.versionComparison == MastheadVersionComparison::Lower; }, "lower"},
      {"X-Remedo-Site-Masthead-Version: 3\n",
       [](auto& f) { return f.versionComparison == MastheadVersionComparison::Higher; }, "higher"},
      {"X-Remedo-Site-Masthead-Version: 2a\n",
       [](auto& f) { return f.versionComparison == MastheadVersionComparison::None; }, "invalid"},
      {"X-Remedo-Site-Masthead-Version: 3\nX-Remedo-Site-Masthead-Version: 2\n",
       [](auto& f) { return f.versionComparison == MastheadVersionComparison::Equal; }, "equal wins"},
      {"X-Remedo-Site-Masthead-Version: 3\nX-Remedo-Site-Masthead-Version: 1\n",
       [](auto& f) { return f.versionComparison == MastheadVersionComparison::Higher; }, "first difference kept"},
      {"X-Remedo-Site-Serial-Number: 12a\n", [](auto& f) { return f.serialNumber == 0; }, "invalid number"},
      {"X-Remedo-Site-Serial-Number: 4294967296\n", [](auto& f) { return f.serialNumber == 0; }, "too large"},
      {"X-ORV-Minimum-Supported-Client-Level: 10.0.1.2345\n",
       [](auto& f) { return f.minimumClientLevel.ToString() == "10.0.1.2"; }, "8-byte field"},
      {"X-ORV-TLS-Ciphers: HIGH:!aNULL\n", [](auto& f) { return f.tlsCiphers == "HIGH:!aNULL"; }, "UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Unverified read(MastheadEntity(c.headers, {NamePart}));
    EXPECT_TRUE(c.holds(read.fields));
  }
}

TEST(MastheadPartLocatorTest, ClassifiesPartsByTypeAndContentID) {
  const std::string bracketed = "Content-Type: text/plain\nContent-ID: <Operator-List>\n\nnot operators";
  const std::string text = MastheadEntity(SiteHeaders, {bracketed});
  const Unverified read(text);
  EXPECT_TRUE(MastheadPartRanges::IsEmpty(read.ranges.operatorList));
  EXPECT_EQ(read.ranges.icon, 0u);
  EXPECT_EQ(MastheadPartRanges::Slice(ConstData(text), read.ranges.displayName).View(), "not operators");

  // A lower-case masthead type is the same type; a part without a
  // Content-Type is text.
  std::string lower = MastheadEntity(SiteHeaders, {"Content-ID: Operator-List\n\nversion=2\n"});
  lower.replace(lower.find("Application/x-Remedo"), 20, "application/x-remedo");
  const Unverified readLower(lower);
  EXPECT_EQ(MastheadPartRanges::Slice(ConstData(lower), readLower.ranges.operatorList).View(), "version=2\n");
}

TEST(MastheadOperatorListTest, ReadsWellFormedLinesOnly) {
  struct Case {
    std::string text;
    bool recognised;
    std::size_t count;
  };
  const std::string line = ":seq=1:cn=Ann:type=master:dbname=ann:actions=Enable:dbis=false:";
  const Case cases[] = {
      {"version=2\r\n" + line + "\r\n", true, 1},
      {"version=2\r\n" + line, true, 0},                                   // no final break
      {"VERSION=2\n" + line + "\n", true, 1},
      {"version=3\n" + line + "\n", false, 0},
      {"version=2 \n" + line + "\n", false, 0},
      {"version=2\n:seq=0:cn=Ann:type=master:dbname=ann:actions=Enable:\n", true, 0},
      {"version=2\n:seq=1:cn=:type=master:dbname=ann:actions=Enable:\n", true, 0},
      {"version=2\n:seq=1:cn=A%4en:type=master:dbname=ann:actions=Enable:\n", true, 1},
      {"version=2\n:seq=1:cn=A%4:type=master:dbname=ann:actions=Enable:\n", true, 0},  // bad escape
      {"version=2\nno attributes here\n" + line + "\n", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Masthead masthead;
    EXPECT_EQ(Masthead::ParseOperatorList(masthead, ConstData(c.text)), c.recognised);
    EXPECT_EQ(masthead.OperatorCount(), c.count);
  }

  Masthead masthead;
  Masthead::ParseOperatorList(masthead, ConstData(std::string("version=2\n:seq=1:cn=A%4en:type=master:dbname=ann:actions=Enable:dbis=true\n")));
  ASSERT_EQ(masthead.OperatorCount(), 1u);
  EXPECT_EQ(masthead.OperatorAt(0).commonName, "ANn");
  EXPECT_FALSE(masthead.OperatorAt(0).databaseIdentity);  // no ':' after the value
}

TEST(MastheadOperatorListTest, SameNameAndTypeWithoutDatabaseIdentityAreNotUnique) {
  const std::string text =
      "version=2\n"
      ":seq=1:cn=Ann:type=master:dbname=a1:actions=Enable:dbis=false:\n"
      ":seq=2:cn=ANN:type=Master:dbname=a2:actions=Enable:dbis=false:\n"
      ":seq=3:cn=Ann:type=master:dbname=a3:actions=Enable:dbis=TRUE:\n"
      ":seq=4:cn=Cy:type=master:dbname=c:actions=Enable:dbis=false:\n";
  Masthead masthead;
  ASSERT_TRUE(Masthead::ParseOperatorList(masthead, ConstData(text)));
  ASSERT_EQ(masthead.OperatorCount(), 4u);
  EXPECT_FALSE(masthead.OperatorAt(0).unique);
  EXPECT_FALSE(masthead.OperatorAt(1).unique);
  EXPECT_TRUE(masthead.OperatorAt(2).unique);
  EXPECT_TRUE(masthead.OperatorAt(2).databaseIdentity);
  EXPECT_TRUE(masthead.OperatorAt(3).unique);

  MastheadOperator other = masthead.OperatorAt(0);
  other.databaseName = "A1";
  other.unique = true;
  EXPECT_TRUE(other == masthead.OperatorAt(0));
  other.commonName = "ann";
  EXPECT_FALSE(other == masthead.OperatorAt(0));
  EXPECT_EQ(masthead.FindOperator(UTF8Ref("zz")).sequence, 0);
}

TEST(MastheadRecordTest, HashListsAndDisplayName) {
  struct Case {
    std::string raw;
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"", {"sha256", "sha1"}},
      {" \t sha256 ;  sha1 \r\n", {"sha256", "sha1"}},
      {"sha256;;sha1", {"sha256", "", "sha1"}},
      {"sha512", {"sha512"}},
  };
  for (const Case& c : cases) {
    Masthead masthead;
    masthead.Headers().downloadHashText = c.raw;
    EXPECT_EQ(masthead.DownloadHashAlgorithms(), c.list) << c.raw;
    EXPECT_EQ(masthead.DownloadHashAlgorithms(), c.list) << "again: " << c.raw;
  }

  const std::string text = MastheadEntity(SiteHeaders, {"Content-Type: text/plain\n\nName\n\n\n"});
  const Unverified read(text);
  EXPECT_EQ(MastheadPartRanges::Slice(ConstData(text), read.ranges.displayName).View(), "Name\n\n\n");
}

}  // namespace
