#include "Shared/Portable/Lines/FileLineLoop.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Piece {
  std::string line;
  std::string lineBreak;
  bool final;
  bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << testing::PrintToString(p.line) << "+" << testing::PrintToString(p.lineBreak) << (p.final ? "!" : "");
}

class FileLineLoopTest : public testing::Test {
protected:
  FileLocation File(const std::string& content) {
    WriteTestFile(directory_.Join("text"), content);
    return directory_.Location("text");
  }

  // Every piece of the file, as the loop hands them out.
  std::vector<Piece> Pieces(const std::string& content, std::size_t bufferSize, std::string_view encoding = "UTF-8") {
    std::vector<std::uint8_t> buffer(bufferSize);
    FileLineLoop loop(MutableData(buffer.data(), buffer.size()), File(content), 0, UTF8Ref(encoding));
    std::vector<Piece> pieces;
    for (;;) {
      pieces.push_back({MakeStdString(loop.Line()), MakeStdString(loop.LineBreak()), loop.IsFinal()});
      if (loop.IsFinal()) break;
      loop.Next();
    }
    return pieces;
  }

  TemporaryDirectory directory_;
};

TEST_F(FileLineLoopTest, FindsEachKindOfBreakWhereverTheReadsEnd) {
  const std::string text = "ab\r\ncd\n\ref\r\rgh\n\nij";
  const std::vector<Piece> expected = {{"ab", "\r\n", false}, {"cd", "\n\r", false}, {"ef", "\r", false},
                                       {"", "\r", false},     {"gh", "\n", false},   {"", "\n", false},
                                       {"ij", "", true}};
  // The smallest buffer refills at every break; a CR at the end of one read
  // and the LF at the start of the next stay one break.
  for (std::size_t size : {16u, 17u, 18u, 19u, 4096u})
    for (std::size_t padding = 0; padding < 4; ++padding) {
      std::vector<Piece> padded = expected;
      padded.front().line.insert(0, padding * 3, 'x');
      EXPECT_EQ(Pieces(std::string(padding * 3, 'x') + text, size), padded) << size << " " << padding;
    }
}

TEST_F(FileLineLoopTest, ATrailingBreakLeavesAnEmptyFinalPiece) {
  EXPECT_EQ(Pieces("a\n", 16), (std::vector<Piece>{{"a", "\n", false}, {"", "", true}}));
  EXPECT_EQ(Pieces("", 16), (std::vector<Piece>{{"", "", true}}));
}

TEST_F(FileLineLoopTest, ALongLineComesInPiecesWithEmptyBreaks) {
  const std::string line(10000, 'x');
  const std::vector<Piece> pieces = Pieces(line + "\nz", 4096);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], (Piece{std::string(4096, 'x'), "", false}));
  EXPECT_EQ(pieces[1], (Piece{std::string(4096, 'x'), "", false}));
  EXPECT_EQ(pieces[2], (Piece{std::string(1808, 'x'), "\n", false}));
  EXPECT_EQ(pieces[3], (Piece{"z", "", true}));
}

TEST_F(FileLineLoopTest, PiecesEndOnWholeUTF8Characters) {
  // The 16-byte buffer ends inside the 3-byte character after 15 x's.
  const std::string euro = "\xE2\x82\xAC";
  const std::vector<Piece> pieces = Pieces(std::string(15, 'x') + euro + "y", 16);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], (Piece{std::string(15, 'x'), "", false}));
  EXPECT_EQ(pieces[1], (Piece{euro + "y", "", true}));
}

TEST_F(FileLineLoopTest, ReadsUTF16ByItsMarkInWholeUnits) {
  // "a" CR LF "b" in UTF-16LE after its mark; the caller expected UTF-8.
  const std::string file("\xFF\xFE" "a\0\r\0\n\0b\0", 10);
  std::vector<std::uint8_t> buffer(16);
  FileLineLoop loop(MutableData(buffer.data(), buffer.size()), File(file), 0, UTF8Ref("UTF-8"));
  EXPECT_EQ(loop.EncodingName().View(), "UTF-16LE");
  EXPECT_EQ(MakeStdString(loop.Line()), std::string("a\0", 2));
  EXPECT_EQ(loop.LineBreak().Length(), 4u);
  AutoUString<UTF8> text;
  loop.AppendLineAsUTF8(text);
  EXPECT_TRUE(loop.Next());
  loop.AppendLineAsUTF8(text);
  EXPECT_TRUE(loop.IsFinal());
  EXPECT_EQ(text.View(), "ab");
  // A lone byte 0x0D inside a character is no break.
  EXPECT_EQ(Pieces(std::string("\xFF\xFE\x0D\x01x\0", 6), 16),
            (std::vector<Piece>{{std::string("\x0D\x01x\0", 4), "", true}}));
}

TEST_F(FileLineLoopTest, ReadsTheNamedSetWithoutAMark) {
  const std::string file = "caf\xE9\r\nna\xEFve";
  std::vector<std::uint8_t> buffer(64);
  FileLineLoop loop(MutableData(buffer.data(), buffer.size()), File(file), 0, UTF8Ref("windows-1252"));
  AutoUString<UTF8> first;
  loop.AppendLineAsUTF8(first);
  EXPECT_EQ(first.View(), "caf\xC3\xA9");
}

TEST_F(FileLineLoopTest, FailuresPassThrough) {
  std::vector<std::uint8_t> buffer(16);
  const MutableData range(buffer.data(), buffer.size());
  EXPECT_THROW(FileLineLoop(range, directory_.Location("missing"), 0, UTF8Ref("UTF-8")), FileNotFoundError);
  EXPECT_THROW(FileLineLoop(range, File("a"), 0, UTF8Ref("no-such-set")), ICUResult);

  // Bytes that are no text of the set fail in the transcoding step, which names itself.
  FileLineLoop ascii(range, File("\x80\n"), 0, UTF8Ref("US-ASCII"));
  AutoUString<UTF8> text;
  try {
    ascii.AppendLineAsUTF8(text);
    FAIL() << "no failure";
  } catch (const CharacterSetResult& failure) {
    EXPECT_EQ(failure.CallName().View(), "FileLineLoop::TranscodeHelper");
    EXPECT_EQ(failure.InvalidSequence().View(), "\\x80");
  }

  // A full buffer of UTF-16 lead surrogates holds no whole character.
  std::string surrogates;
  for (int i = 0; i < 12; ++i) surrogates += std::string("\x00\xD8", 2);
  EXPECT_THROW(Pieces("\xFF\xFE" + surrogates, 16), ExpectedFileEncodingMismatch);
}

}  // namespace
