#include "Shared/Portable/Charsets/StreamTranscoder.h"

#include "Shared/Portable/Charsets/ASCIITranscoding.h"
#include "Shared/Portable/Text/UStringBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each piece handed downstream, so block boundaries are visible.
class ChunkRecorder : public UTextReceiver<UTF16> {
public:
  void Start(const void*) override { ++starts; }
  void Receive(UStringRef<UTF16> text) override { pieces.emplace_back(text.View()); }
  void End() override { ++ends; }

  int starts = 0;
  int ends = 0;
  std::vector<std::u16string> pieces;
};

TEST(ASCIITranscoding, GivesTheSameCharacters) {
  for (const std::string& text : {std::string(), std::string("plain text"), std::string("\x01\t~\x7f", 4)}) {
    const std::u16string expected(text.begin(), text.end());
    EXPECT_EQ(ASCIIToUTF16(UStringRef<USAscii>(text)).View(), expected);
    EXPECT_EQ(ASCIIToUTF8(UStringRef<USAscii>(text)).View(), text);
  }
}

TEST(ASCIITranscoding, RefusesBytesOutsideASCII) {
  for (const char* text : {"caf\xE9", "\x80", "abc\xFF", "\xC3\xA9"}) {
    EXPECT_THROW(ASCIIToUTF16(UStringRef<USAscii>(std::string_view(text))), InvalidTextEncoding) << text;
    EXPECT_THROW(ASCIIToUTF8(UStringRef<USAscii>(std::string_view(text))), InvalidTextEncoding) << text;
  }
}

TEST(StreamTranscoderUTF16, PassesLongTextInBlocksAndForwardsStartAndEnd) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
  ChunkRecorder recorder;
  StreamTranscoder<UTF16, USAscii> transcoder(recorder);
  transcoder.Start();
  transcoder.Receive(UStringRef<USAscii>(text));
  transcoder.Receive(UStringRef<USAscii>("!"));
  transcoder.End();

  EXPECT_EQ(recorder.starts, 1);
  EXPECT_EQ(recorder.ends, 1);
  std::u16string joined;
  for (const auto& piece : recorder.pieces) {
    EXPECT_LE(piece.size(), 2048u);
    joined += piece;
  }
  EXPECT_EQ(joined, std::u16string(text.begin(), text.end()) + u"!");
}

TEST(StreamTranscoderUTF16, RefusedTextSendsNothingDownstream) {
  ChunkRecorder recorder;
  StreamTranscoder<UTF16, USAscii> transcoder(recorder);
  transcoder.Start();
  EXPECT_THROW(transcoder.Receive(UStringRef<USAscii>("ascii then \xE9")), InvalidTextEncoding);
  EXPECT_TRUE(recorder.pieces.empty());
}

TEST(StreamTranscoder, PositionCountsOneUnitPerByte) {
  UStringBuilder<UTF16> wide;
  StreamTranscoder<UTF16, USAscii> toWide(wide);
  UStringBuilder<UTF8> narrow;
  StreamTranscoder<UTF8, USAscii> toNarrow(narrow);
  toWide.Start();
  toNarrow.Start();
  toWide.Receive(UStringRef<USAscii>("abc"));
  toNarrow.Receive(UStringRef<USAscii>("abc"));
  EXPECT_EQ(toWide.GetPosition(UStringRef<USAscii>("de")), 5u);
  EXPECT_EQ(toNarrow.GetPosition(UStringRef<USAscii>("de")), 5u);
}

}  // namespace
