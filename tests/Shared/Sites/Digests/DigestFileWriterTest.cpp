#include "Shared/Sites/Digests/DigestFileWriter.h"

#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/MIME/MessagePartMaker.h"
#include "Shared/Sites/Digests/RemedoMIMEDigestReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/PKCS7Verification.h"
#include "tests/Shared/Portable/Masthead/MastheadTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string B = std::string(DigestFileWriter::Boundary);

class DigestFileWriterTest : public MastheadTest::Fixture {
protected:
  FileLocation Directory() const { return FileLocation(UTF8Ref(directory_.Join(""))); }
  std::string FileText(const char* name) const { return TestPKI::ReadFile(directory_.Join(name)); }
  bool Exists(const char* name) const { return std::filesystem::exists(directory_.Join(name)); }
};

DigestVersions Versions(std::initializer_list<std::uint32_t> low, std::initializer_list<std::uint32_t> high,
                        std::uint64_t version) {
  return DigestVersions{ManyVersion(low), ManyVersion(high), version};
}

}  // namespace

TEST_F(DigestFileWriterTest, WritesTheContentEntitiesAsADigest) {
  DigestFileWriter writer(Directory(), "Questions.qdx");
  EXPECT_TRUE(writer.IsEmpty());
  writer.Begin();
  writer.AddSignedItem(ConstData(MastheadTest::SignBySite("Subject: One\nX-Remedo-ID: 5\n\nline 1\nline 2")),
                       Versions({3, 4}, {1, 9, 2}, 7));
  writer.AddSignedItem(ConstData(MastheadTest::SignBySite("Subject: Two\r\n\r\nexists file \"x\"")),
                       Versions({}, {5, 0, 1, 6}, 4));
  writer.Finish();
  EXPECT_FALSE(writer.IsEmpty());
  EXPECT_EQ(FileText("Questions.qdx"),
            "Subject: Questions.qdx\r\n"
            "Content-Type: multipart/digest; boundary=\"" + B + "\"\r\n"
            "\r\n"
            "--" + B + "\r\n"
            "Subject: One\r\nX-Remedo-ID: 5\r\n\r\nline 1\r\nline 2\r\n"
            "--" + B + "\r\n"
            "Subject: Two\r\n\r\nexists file \"x\"\r\n"
            "--" + B + "--\r\n");
  const DigestVersions merged = writer.Versions();
  EXPECT_EQ(merged.high, ManyVersion({5, 9, 2, 6}));
  EXPECT_TRUE(merged.low.IsZero());
  EXPECT_EQ(merged.version, 7u);
  EXPECT_EQ(writer.Location().Path().View(), directory_.Join("Questions.qdx"));
}

TEST_F(DigestFileWriterTest, AnEmptyDigestLeavesNoFile) {
  DigestFileWriter writer(Directory(), "Analyses.qdx");
  EXPECT_TRUE(Exists("Analyses.qdx"));
  writer.Begin();
  writer.Finish();
  EXPECT_TRUE(writer.IsEmpty());
  EXPECT_FALSE(Exists("Analyses.qdx"));
}

TEST_F(DigestFileWriterTest, RefusesContentWhoseSignatureDoesNotVerify) {
  std::string signedText = MastheadTest::SignBySite("Subject: One\n\nline 1");
  signedText.replace(signedText.find("line 1"), 6, "line 2");
  DigestFileWriter writer(Directory(), "Questions.qdx");
  writer.Begin();
  EXPECT_THROW(writer.AddSignedItem(ConstData(signedText), {}), NoAuthorizedSignature);
  EXPECT_THROW(UnwrapSignedContent(ConstData(signedText)), NoAuthorizedSignature);
  EXPECT_THROW(UnwrapSignedContent(ConstData(std::string_view("Subject: x\n\nplain"))), NoAuthorizedSignature);
}

TEST_F(DigestFileWriterTest, UnwrapsSignedContentWithCRLF) {
  const auto text = UnwrapSignedContent(ConstData(MastheadTest::SignBySite("Subject: One\n\nline 1\nline 2")));
  EXPECT_EQ(text.View(), "Subject: One\r\n\r\nline 1\r\nline 2");
}

TEST_F(DigestFileWriterTest, ReadsBackThroughTheSiteContentReader) {
  DigestFileWriter writer(Directory(), "Questions.qdx");
  writer.Begin();
  writer.AddSignedItem(ConstData(MastheadTest::SignBySite("Subject: First item\nX-Remedo-ID: 5\nX-Remedo-Type: Task\n"
                                                          "X-Relevant-When: true\n"
                                                          "Content-Type: text/plain; charset=us-ascii\n\nbody one")),
                       {});
  writer.AddSignedItem(ConstData(MastheadTest::SignBySite("Subject: Second item\nX-Remedo-ID: 9\nX-Relevant-When: false\n"
                                                          "Content-Type: text/plain; charset=us-ascii\n\nbody two")),
                       {});
  writer.Finish();

  bool stop = false;
  RemedoMap items;
  RemedoMIMEDigestReceiver receiver("Questions.qdx", "Test Site", 7, &stop, Directory(), nullptr, items);
  MessagePartMaker maker;
  maker.SetTarget(receiver);
  ReadMessageFile(writer.Location(), maker);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items.at(5).GetTitle().View(), "First item");
  EXPECT_EQ(items.at(5).GetContentType(), ContentType::Task);
  EXPECT_EQ(items.at(9).GetTitle().View(), "Second item");
}
