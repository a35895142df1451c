#include "Shared/Portable/MIME/SignatureSplitter.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/MIME/MultipartSplitter.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "tests/Shared/Portable/Lines/LineRecorder.h"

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

}  // namespace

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
