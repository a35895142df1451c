#include "Shared/Portable/MIME/TextHeaderDecoder.h"

#include "Shared/Portable/MIME/HeaderTranscoder.h"
#include "Shared/Portable/MIME/MulticharsetTextReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Writes the runs it gets into one text: "P[text]" for a plain run,
// "C<name>[bytes]" for a run in a named set, "." for End. It refuses the
// character set "bad".
class RunRecorder : public MulticharsetTextReceiver {
public:
  void Start() override { log += "("; }
  DataReceiver& PlainText() override {
    pendingLabel_ = "P";
    return run_;
  }
  DataReceiver& CharsetText(ConstData name) override {
    if (name.View() == "bad") throw std::runtime_error("unknown character set");
    pendingLabel_ = "C<" + std::string(name.View()) + ">";
    return run_;
  }
  void End() override { log += ")"; }

  std::string log;

private:
  class Run : public DataReceiver {
  public:
    explicit Run(RunRecorder& owner) : owner_(owner) {}
    void Start() override { owner_.log += owner_.pendingLabel_ + "["; }
    void Receive(ConstData range) override { owner_.log += range.View(); }
    void End() override { owner_.log += "]"; }

  private:
    RunRecorder& owner_;
  };

  std::string pendingLabel_;
  Run run_{*this};
};

std::string Decode(std::string_view value, std::size_t cut1, std::size_t cut2) {
  RunRecorder runs;
  TextHeaderDecoder decoder;
  decoder.SetTarget(runs);
  decoder.Start();
  decoder.Receive(ConstData(value.substr(0, cut1)));
  decoder.Receive(ConstData(value.substr(cut1, cut2 - cut1)));
  decoder.Receive(ConstData(value.substr(cut2)));
  decoder.End();
  return runs.log;
}

struct Case {
  std::string_view name;
  std::string value;
  std::string runs;
};

const Case cases[] = {
    {"plain text, then a Q word", "Hello =?utf-8?Q?W=C3=B6rld?=", "(P[Hello ]C<utf-8>[W\xc3\xb6rld])"},
    {"blanks between adjacent words vanish", "=?iso-8859-1?B?SGFsbG8=?= \t =?iso-8859-1?Q?_Welt?=",
     "(C<iso-8859-1>[Hallo]C<iso-8859-1>[ Welt])"},
    {"a B word in lower case", "=?UTF-8?b?V8O2cmxk?=", "(C<UTF-8>[W\xc3\xb6rld])"},
    {"text between words stays", "=?a?Q?x?= y =?a?Q?z?=", "(C<a>[x]P[ y ]C<a>[z])"},
    {"blanks after the last word are text", "=?a?Q?x?=  ", "(C<a>[x]P[  ])"},
    {"blanks and a lone = after a word are text", "=?a?Q?x?= =y", "(C<a>[x]P[ =y])"},
    {"an unfinished prefix at the end is text", "a =?", "(P[a =?])"},
    {"only the last of several = begins a word", "==?a?Q?x?=", "(P[=]C<a>[x])"},
    {"a ? inside the word's text", "=?a?Q?x??y?=", "(C<a>[x??y])"},
    {"a cut escape before ?= stands", "=?utf-8?Q?ab=4?=", "(C<utf-8>[ab=4])"},
    {"an unterminated word ends with the value", "=?a?q?open", "(C<a>[open])"},
    {"an unknown tag is text", "=?x?Z?abc?=", "(P[=?x?Z?abc?=])"},
    {"a tag of two letters is text", "=?x?QQ?abc?=", "(P[=?x?QQ?abc?=])"},
    {"a refused character set is text", "x =?bad?Q?y?= z", "(P[x ]P[=?bad?Q?y?= z])"},
    {"a name of 80 bytes is read", "=?" + std::string(80, 'c') + "?Q?a?=", "(C<" + std::string(80, 'c') + ">[a])"},
    {"a name of 81 bytes is not", "=?" + std::string(81, 'c') + "?Q?a?=", "(P[=?" + std::string(81, 'c') + "?Q?a?=])"},
    {"no value at all", "", "()"},
};

}  // namespace

TEST(TextHeaderDecoder, RunsAreTheSameHoweverTheValueIsCut) {
  for (const Case& c : cases) {
    for (std::size_t cut1 = 0; cut1 <= c.value.size(); ++cut1) {
      for (std::size_t cut2 = cut1; cut2 <= c.value.size(); ++cut2) {
        ASSERT_EQ(Decode(c.value, cut1, cut2), c.runs) << c.name << " cut at " << cut1 << ", " << cut2;
      }
    }
  }
}

TEST(TextHeaderDecoder, LongBlankRunsBetweenWordsKeepTheirHead) {
  // Of 100 blanks between two words only the last 84 can be held; the first
  // 16 are text already when the second word shows they were between words.
  const std::string value = "=?a?Q?x?=" + std::string(100, ' ') + "=?a?Q?y?=";
  EXPECT_EQ(Decode(value, 0, 0), "(C<a>[x]P[" + std::string(16, ' ') + "]C<a>[y])");
}

TEST(TextHeaderDecoder, TranscodedToUTF8) {
  struct TranscodeCase {
    std::string_view value;
    std::string_view text;
  };
  const TranscodeCase transcodeCases[] = {
      {"Hello =?utf-8?Q?W=C3=B6rld?=", "Hello W\xc3\xb6rld"},
      {"=?iso-8859-1?Q?gr=FC=DF?= =?ISO-8859-1?B?5Q==?=", "gr\xc3\xbc\xc3\x9f\xc3\xa5"},
      {"=?no-such-character-set?Q?x?=", "=?no-such-character-set?Q?x?="},
      {"=?a-name-of-more-than-forty-eight-bytes-is-not-usable?Q?x?=",
       "=?a-name-of-more-than-forty-eight-bytes-is-not-usable?Q?x?="},
  };
  for (const TranscodeCase& c : transcodeCases) {
    HeaderTranscoder transcoder;
    TextHeaderDecoder decoder;
    decoder.SetTarget(transcoder);
    DataReceiver::ReceiveAll(decoder, ConstData(c.value));
    EXPECT_EQ(transcoder.Text().Ref().View(), c.text) << c.value;
  }
}

// 0x80 tells ISO-8859-1 apart from windows-1252 (the euro sign) and US-ASCII.
TEST(TextHeaderDecoder, PlainTextReadInTheTranscodersDefaultSet) {
  HeaderTranscoder transcoder(IANANamedTextEncoding(UTF8Ref("iso-8859-1")));
  TextHeaderDecoder decoder;
  decoder.SetTarget(transcoder);
  DataReceiver::ReceiveAll(decoder, ConstData(std::string_view("caf\xe9 \x80 =?utf-8?Q?=E2=82=AC?=")));
  EXPECT_EQ(transcoder.Text().Ref().View(), "caf\xc3\xa9 \xc2\x80 \xe2\x82\xac");
}
