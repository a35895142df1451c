#include "Shared/Portable/MIME/StructuredFieldMaker.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/MIME/StructuredFieldReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes the events into one text: "<" Start, "'c" a special, "w(...)" a
// word, "q(...)" a quoted string, "d(...)" a domain literal, "c(...)" a
// comment, ">" End. Token pieces are joined.
class FieldRecorder : public StructuredFieldReceiver {
public:
  FieldRecorder(const CharacterClass& ownSpecials, const CharacterClass& ownAtomCharacters)
      : StructuredFieldReceiver(ownSpecials, ownAtomCharacters) {}

  void Start() override { log += "<"; }
  void Special(unsigned char c) override {
    log += "'";
    log += static_cast<char>(c);
  }
  DataReceiver& Atom() override { return Token('w'); }
  DataReceiver& QuotedString() override { return Token('q'); }
  DataReceiver& DomainLiteral() override { return Token('d'); }
  DataReceiver& Comment() override { return Token('c'); }
  void End() override { log += ">"; }

  std::string log;

private:
  class TokenRecorder : public DataReceiver {
  public:
    explicit TokenRecorder(std::string& log) : log_(log) {}
    void Start() override { log_ += "("; }
    void Receive(ConstData range) override { log_ += range.View(); }
    void End() override { log_ += ")"; }

  private:
    std::string& log_;
  };

  DataReceiver& Token(char kind) {
    log += kind;
    return token_;
  }

  TokenRecorder token_{log};
};

const CharacterClass Slash = CharacterClass().Add('/');
const CharacterClass NoCharacters;

std::string Tokenise(const std::vector<std::string_view>& pieces, const CharacterClass& ownSpecials = Slash,
                     const CharacterClass& ownAtomCharacters = NoCharacters) {
  FieldRecorder recorder(ownSpecials, ownAtomCharacters);
  StructuredFieldMaker maker(recorder);
  maker.Start();
  for (std::string_view piece : pieces) maker.Receive(ConstData(piece));
  maker.End();
  return recorder.log;
}

struct Case {
  std::string_view input;
  std::string_view events;
};

const Case cases[] = {
    {"", "<>"},
    {"text/plain", "<w(text)'/w(plain)>"},
    {"  a \t b ", "<w(a)w(b)>"},
    {"a;b=c", "<w(a)';w(b=c)>"},  // "=" is not a special of this receiver
    {"a,b.c:d;e<f>g@h\\i]j", "<w(a)',w(b)'.w(c)':w(d)';w(e)'<w(f)'>w(g)'@w(h)'\\w(i)']w(j)>"},
    {"\"a b\\\"c\\\\\"x", "<q(a b\"c\\)w(x)>"},
    {"(outer (inner) text)after", "<c(outer (inner) text)w(after)>"},
    {"(a \\) b)", "<c(a ) b)>"},
    {"[1.2.3.4]x", "<d(1.2.3.4)w(x)>"},
    {"[a\\]b]", "<d(a]b)>"},
    {"\"open", "<q(open)>"},
    {"(open (nested)", "<c(open (nested))>"},
    {"\x7f\xc3\xa9!#$%&'*+-^_`{|}~", "<w(\x7f\xc3\xa9!#$%&'*+-^_`{|}~)>"},
    {"a(c)b", "<w(a)c(c)w(b)>"},
};

TEST(StructuredFieldMakerTest, Tokens) {
  for (const Case& c : cases) EXPECT_EQ(Tokenise({c.input}), c.events) << c.input;
}

TEST(StructuredFieldMakerTest, PushesSplitAnywhereGiveTheSameTokens) {
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.input.size(); ++cut)
      EXPECT_EQ(Tokenise({c.input.substr(0, cut), c.input.substr(cut)}), c.events) << c.input << " cut at " << cut;
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < c.input.size(); ++i) bytes.push_back(c.input.substr(i, 1));
    EXPECT_EQ(Tokenise(bytes), c.events) << c.input << " byte by byte";
  }
}

TEST(StructuredFieldMakerTest, OwnSpecialsEndAtomsAndAreReported) {
  const CharacterClass slashAndEquals = CharacterClass().Add('/').Add('=');
  EXPECT_EQ(Tokenise({"a;b=c"}, slashAndEquals), "<w(a)';w(b)'=w(c)>");
  EXPECT_EQ(Tokenise({"a/b"}, CharacterClass()), "<w(a/b)>");
  // A generic special the receiver takes as an atom character stays inside
  // the atom, however the input is split.
  const CharacterClass dot = CharacterClass().Add('.');
  EXPECT_EQ(Tokenise({"vnd.ms-excel;a.b"}, Slash, dot), "<w(vnd.ms-excel)';w(a.b)>");
  EXPECT_EQ(Tokenise({"vnd", ".ms", "-excel"}, Slash, dot), "<w(vnd.ms-excel)>");
  EXPECT_EQ(Tokenise({".a"}, Slash, dot), "<w(.a)>");
}

TEST(StructuredFieldMakerTest, BytesThatBeginNoTokenAreRefused) {
  for (std::string_view input : {std::string_view("a\x01"), std::string_view("a\r\nb"), std::string_view("\x00", 1),
                                 std::string_view("x\n")})
    EXPECT_THROW(Tokenise({input}), InvalidMIMEData) << input;
  // Inside quotes and comments every byte is text.
  EXPECT_EQ(Tokenise({"\"a\x01\"(\n)"}), "<q(a\x01)c(\n)>");
}

TEST(StructuredFieldMakerTest, DefaultReceiverDropsLiteralsAndComments) {
  class Words : public StructuredFieldReceiver {
  public:
    DataReceiver& Atom() override { return collector_; }
    std::string text;

  private:
    class Collector : public DataReceiver {
    public:
      explicit Collector(std::string& t) : t_(t) {}
      void Start() override { t_ += "|"; }
      void Receive(ConstData r) override { t_ += r.View(); }
      void End() override {}

    private:
      std::string& t_;
    } collector_{text};
  } words;
  StructuredFieldMaker maker(words);
  DataReceiver::ReceiveAll(maker, ConstData(std::string_view("a (comment) [literal] \"quoted\"")));
  EXPECT_EQ(words.text, "|a|quoted");
}

}  // namespace
