#include "Shared/Portable/MIME/SignatureSplitter.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/MIME/TransferDecoderSet.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Lines/LineRecorder.h"
#include "tests/Shared/Portable/MIME/MessageRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Offsets: the first part starts at 13 and its last line ends at 20; the
// second part starts at 25 and ends at 35.
constexpr std::string_view SignedBody = "preamble\n--B\nA: 1\n\nx\n--B\nsig1\r\nsig2\n--B--\nepilogue\n";

void Split(SignatureSplitter& splitter, std::string_view body, std::size_t cut) {
  MultipartSplitter parts(splitter, ConstData("B"));
  LineMaker lines(parts);
  lines.Start();
  lines.Receive(ConstData(body.substr(0, cut)));
  lines.Receive(ConstData(body.substr(cut)));
  lines.End();
}

// Reads a multipart/signed message as a signed-message reader does: the outer
// Content-Type names the boundary, the first part is parsed as a message and
// digested, the signature part's body is decoded by its transfer encoding.
class SignedMessageReader : public MessageReceiver {
public:
  SignedMessageReader() { splitter_.Set(contentMaker_, digest_, signatureMaker_); }

  void Start(std::uint64_t) override { contentType_.Reset(MediaTypes::TextPlain); }
  DataReceiver& Header(std::uint64_t, ConstData name) override {
    return name.View() == "content-type" ? static_cast<DataReceiver&>(typeFields_) : GetIgnoreDataReceiver();
  }
  void EndHeader(std::uint64_t) override {}
  LineReceiver& Body(std::uint64_t) override {
    parts_.Set(splitter_, contentType_.Boundary());
    return parts_;
  }
  void End(std::uint64_t) override {}

  ContentTypeReceiver contentType_;
  MessageRecorder content;
  std::string digested;
  std::string signature;

private:
  // The signature part: its transfer encoding chooses the body's decoder.
  class SignaturePart : public MessageReceiver {
  public:
    explicit SignaturePart(std::string& bytes) : bytes_(bytes) {}
    void Start(std::uint64_t) override { encoding_.clear(); }
    DataReceiver& Header(std::uint64_t, ConstData name) override {
      return name.View() == "content-transfer-encoding" ? static_cast<DataReceiver&>(encodingCollector_)
                                                        : GetIgnoreDataReceiver();
    }
    void EndHeader(std::uint64_t) override {}
    LineReceiver& Body(std::uint64_t) override {
      return decoders_.SelectTransferDecoder(ConstData(encoding_), bytesCollector_);
    }
    void End(std::uint64_t) override {}

  private:
    std::string& bytes_;
    std::string encoding_;
    StringReceiver encodingCollector_{encoding_};
    StringReceiver bytesCollector_{bytes_};
    TransferDecoderSet decoders_;
  };

  StructuredFieldMaker typeFields_{contentType_};
  StringReceiver digest_{digested};
  MessageMaker contentMaker_{content};
  SignaturePart signaturePart_{signature};
  MessageMaker signatureMaker_{signaturePart_};
  SignatureSplitter splitter_;
  MultipartSplitter parts_;
};

}  // namespace

TEST(SignatureSplitter, ReadsASignedMessageThroughTheParsingStages) {
  const std::string_view message =
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/signed; protocol=\"application/x-pkcs7-signature\";\r\n"
      "\tmicalg=\"sha1,sha256\"; boundary=\"----7f3a\"\r\n"
      "\r\n"
      "This is an S/MIME signed message\r\n"
      "\r\n"
      "------7f3a\r\n"
      "Content-Type: text/plain\r\n"
      "\r\n"
      "hello\r\n"
      "------7f3a\r\n"
      "Content-Type: application/x-pkcs7-signature; name=\"smime.p7s\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "c2lnbmF0\r\n"
      "dXJl\r\n"
      "\r\n"
      "------7f3a--\r\n";
  SignedMessageReader reader;
  MessageMaker outer(reader);
  LineMaker lines(outer);
  DataReceiver::ReceiveAll(lines, ConstData(message));

  EXPECT_EQ(reader.contentType_.MediaSubtype(), MediaTypes::MultipartSigned);
  EXPECT_EQ(reader.contentType_.Protocol().View(), "application/x-pkcs7-signature");
  EXPECT_EQ(reader.contentType_.Micalg(), (std::set<int>{HashAlgorithms::SHA1, HashAlgorithms::SHA256}));
  EXPECT_EQ(reader.digested, "Content-Type: text/plain\r\n\r\nhello");
  EXPECT_EQ(MergeValuePieces(reader.content.log), "S188H188<content-type>{text/plain}!/H212B216S216[hello]E221M221");
  EXPECT_EQ(reader.signature, "signature");
}

TEST(SignatureSplitter, FirstPartToContentAndCanonicalDigestOthersToSignature) {
  for (std::size_t cut = 0; cut <= SignedBody.size(); ++cut) {
    LineRecorder content;
    LineRecorder signature;
    std::string digested;
    StringReceiver digest(digested);
    SignatureSplitter splitter(content, digest, signature);
    Split(splitter, SignedBody, cut);
    EXPECT_EQ(MergePieces(content.log), "S13[A: 1]|17-18|18-19[x]E20") << cut;
    // Lone LF breaks become CR LF; nothing follows the last line.
    EXPECT_EQ(digested, "A: 1\r\n\r\nx") << cut;
    EXPECT_EQ(MergePieces(signature.log), "S25[sig1]|29-31[sig2]E35") << cut;
    EXPECT_EQ(splitter.FirstPartStart(), 13u);
    EXPECT_EQ(splitter.FirstPartEnd(), 20u);
  }
}

TEST(SignatureSplitter, EveryLaterPartIsASignatureStreamAndSetStartsAgain) {
  LineRecorder content;
  LineRecorder signature;
  std::string digested;
  StringReceiver digest(digested);
  SignatureSplitter splitter(content, digest, signature);
  Split(splitter, "--B\nc\n--B\ns1\n--B\ns2\n--B--\n", 0);
  EXPECT_EQ(content.log, "S4[c]E5");
  EXPECT_EQ(signature.log, "S10[s1]E12S17[s2]E19");

  // Without Set the next body would go to the signature receiver alone.
  content.log.clear();
  signature.log.clear();
  splitter.Set(content, digest, signature);
  Split(splitter, "--B\nd\n--B--\n", 0);
  EXPECT_EQ(content.log, "S4[d]E5");
  EXPECT_EQ(digested, "d");
  EXPECT_EQ(signature.log, "");
}

TEST(SignatureSplitter, HashSetDigestsTheCanonicalContent) {
  InitializeOpenSSL(false);
  const std::set<int> algorithms = {HashAlgorithms::SHA1, HashAlgorithms::SHA256};
  HashSet expected;
  expected.SetAlgorithms(algorithms);
  DataReceiver::ReceiveAll(expected, ConstData("A: 1\r\n\r\nx"));

  LineRecorder content;
  LineRecorder signature;
  HashSet digest;
  digest.SetAlgorithms(algorithms);
  SignatureSplitter splitter(content, digest, signature);
  Split(splitter, SignedBody, 0);
  for (int nid : algorithms)
    EXPECT_EQ(digest.Find(nid)->Value().ToHexStdString(), expected.Find(nid)->Value().ToHexStdString()) << nid;
}
