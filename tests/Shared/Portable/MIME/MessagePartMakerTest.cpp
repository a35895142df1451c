#include "Shared/Portable/MIME/MessagePartMaker.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/DigestSplitterFactory.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessagePartReceiver.h"
#include "Shared/Portable/MIME/RFC822SplitterFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Hex(std::uint32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", code);
  return text;
}

// Splits multipart and message/rfc822 parts; a part without a type is
// message/rfc822 inside a digest and text/plain elsewhere. Writes its events
// into one text: "{48" Start, " subject:one" a field and its value, " ?6000"
// the type asked about by IsSplit, " B63:" a body and its lines ("/" for a
// break), " }68" End, " }}109:5002" EndSplit with the part's type.
class PartRecorder : public MessagePartReceiver {
public:
  void Start(std::uint64_t offset) override { log += " {" + std::to_string(offset); }
  DataReceiver& Header(std::uint64_t, ConstData name) override {
    log += " " + std::string(name.View()) + ":";
    return value_;
  }
  void EndHeader(std::uint64_t) override {}
  LineReceiver& Body(std::uint64_t offset) override {
    log += " B" + std::to_string(offset) + ":";
    return body_;
  }
  void End(std::uint64_t offset) override { log += " }" + std::to_string(offset); }
  bool IsSplit(std::uint64_t, std::uint32_t contentType) override {
    log += " ?" + Hex(contentType);
    return MediaTypeOfCode(contentType) == MediaTypes::Multipart || contentType == MediaTypes::MessageRFC822;
  }
  void EndSplit(std::uint64_t offset, std::uint32_t contentType) override {
    log += " }}" + std::to_string(offset) + ":" + Hex(contentType);
  }
  MessageSplitterFactory& SplitterFactory(std::uint32_t contentType) override {
    if (contentType == MediaTypes::MessageRFC822) return messages_;
    return digests_;
  }
  std::uint32_t PartType(std::uint32_t parentType) override {
    return parentType == MediaTypes::MultipartDigest ? MediaTypes::MessageRFC822 : MediaTypes::TextPlain;
  }

  std::string log;

private:
  class TextRecorder : public DataReceiver, public LineReceiver {
  public:
    explicit TextRecorder(std::string& log) : log_(log) {}
    void Start() override {}
    void Receive(ConstData range) override { log_ += range.View(); }
    void End() override {}
    void Start(std::uint64_t) override {}
    void ReceiveText(ConstData text) override { log_ += text.View(); }
    void EndLine(LineBreakOffsets) override { log_ += "/"; }
    void End(std::uint64_t) override {}

  private:
    std::string& log_;
  };

  TextRecorder value_{log};
  TextRecorder body_{log};
  DigestSplitterFactory digests_;
  RFC822SplitterFactory messages_;
};

void Push(MessagePartMaker& maker, const std::vector<std::string_view>& pieces) {
  MessageMaker messages(maker);
  LineMaker lines(messages);
  lines.Start();
  for (std::string_view piece : pieces) lines.Receive(ConstData(piece));
  lines.End();
}

std::string Walk(const std::vector<std::string_view>& pieces) {
  PartRecorder recorder;
  MessagePartMaker maker;
  maker.SetTarget(recorder);
  Push(maker, pieces);
  return recorder.log;
}

struct Case {
  std::string_view name;
  std::string_view document;
  std::string_view events;
};

const Case cases[] = {
    {"a digest of a message and a text part",
     "Content-Type: multipart/digest; boundary=D\n"
     "\n"
     "--D\n"
     "\n"
     "Subject: one\n"
     "\n"
     "hello\n"
     "--D\n"
     "Content-Type: text/plain\n"
     "\n"
     "two\n"
     "--D--\n",
     " {0 content-type:multipart/digest; boundary=D ?5002"
     " {48 ?6000 {49 subject:one ?0 B63:hello }68 }}68:6000"
     " {73 content-type:text/plain ?0 B99:two }102"
     " }}109:5002"},
    {"a digest inside a digest, preamble and epilogue dropped",
     "Content-Type: multipart/digest; boundary=\"outer\"\n"
     "\n"
     "preamble\n"
     "--outer\n"
     "Content-Type: multipart/digest; boundary=inner\n"
     "\n"
     "--inner\n"
     "Content-Type: text/plain\n"
     "\n"
     "a\n"
     "--inner--\n"
     "--outer\n"
     "Content-Type: text/html\n"
     "\n"
     "b\n"
     "--outer--\n"
     "epilogue\n",
     " {0 content-type:multipart/digest; boundary=\"outer\" ?5002"
     " {67 content-type:multipart/digest; boundary=inner ?5002"
     " {123 content-type:text/plain ?0 B149:a }150 }}160:5002"
     " {169 content-type:text/html ?3 B194:b }195"
     " }}215:5002"},
    {"a message inside a message", "Content-Type: message/rfc822\n\nSubject: in\n\nx\ny",
     " {0 content-type:message/rfc822 ?6000 {30 subject:in ?0 B43:x/y }46 }}46:6000"},
    {"a split part without delimiters has no nested parts", "Content-Type: multipart/mixed; boundary=B\n\ntext\n",
     " {0 content-type:multipart/mixed; boundary=B ?5000 }}48:5000"},
    {"a part that is not split", "Subject: s\n\nbody", " {0 subject:s ?0 B12:body }16"},
};

TEST(MessagePartMakerTest, NestedPartsArriveBetweenTheStartAndTheEndSplitOfTheirParent) {
  for (const Case& c : cases) {
    EXPECT_EQ(Walk({c.document}), c.events) << c.name;
    for (std::size_t cut = 0; cut <= c.document.size(); ++cut)
      EXPECT_EQ(Walk({c.document.substr(0, cut), c.document.substr(cut)}), c.events) << c.name << " cut at " << cut;
  }
}

TEST(MessagePartMakerTest, AfterADocumentTheMakerWalksTheNextOneAlike) {
  PartRecorder recorder;
  MessagePartMaker maker;
  maker.SetTarget(recorder);
  for (const Case& c : cases) {
    recorder.log.clear();
    Push(maker, {c.document});
    EXPECT_EQ(recorder.log, c.events) << c.name;
  }
}

std::string NestedMessages(int levels) {
  std::string document;
  for (int i = 0; i < levels; ++i) document += "Content-Type: message/rfc822\n\n";
  return document + "x";
}

TEST(MessagePartMakerTest, NestingBeyondTheLimitIsRefused) {
  PartRecorder recorder;
  MessagePartMaker shallow(3);
  shallow.SetTarget(recorder);
  EXPECT_NO_THROW(Push(shallow, {NestedMessages(2)}));
  MessagePartMaker refusing(3);
  refusing.SetTarget(recorder);
  EXPECT_THROW(Push(refusing, {NestedMessages(3)}), MessageNestingTooDeep);
  // A document nested deep enough to exhaust the stack is refused early.
  MessagePartMaker maker;
  maker.SetTarget(recorder);
  EXPECT_THROW(Push(maker, {NestedMessages(100000)}), MessageNestingTooDeep);
}

TEST(MessagePartMakerTest, AMalformedContentTypeAbortsTheWalk) {
  EXPECT_THROW(Walk({"Content-Type: multipart/digest, text/html; boundary=D\n\n--D\n\nx\n--D--\n"}), InvalidMIMEData);
  EXPECT_THROW(Walk({"Content-Type: multipart/digest; boundary=D\n\n--D\nContent-Type: a@b\n\nx\n--D--\n"}),
               InvalidMIMEData);
}

}  // namespace
