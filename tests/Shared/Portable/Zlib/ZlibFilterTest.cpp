#include "Shared/Portable/Zlib/ZlibFilter.h"

#include "Shared/Portable/Codecs/FilterToString.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zlib/ZlibDataMaker.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Net/RunFilterInChunks.h"
#include "tests/Shared/Portable/Pipeline/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::string RunMaker(ZlibDataMaker& maker, const std::string& input) {
  std::string output;
  StringReceiver receiver(output);
  maker.SetTarget(&receiver);
  DataReceiver::ReceiveAll(maker, ConstData(input));
  return output;
}

std::string RunZlib(ZlibMode mode, const std::string& input) {
  ZlibDataMaker maker(mode);
  return RunMaker(maker, input);
}

// Bytes that compress only partly: a short-period generator mixed with text.
std::string MixedText(std::size_t length) {
  std::string text;
  std::uint32_t state = 12345;
  while (text.size() < length) {
    state = state * 1103515245u + 12345u;
    text += (state >> 16) % 3 == 0 ? "the quick brown fox " : std::string(1, static_cast<char>(state >> 24));
  }
  text.resize(length);
  return text;
}

struct Wrapper {
  const char* name;
  ZlibMode deflate;
  ZlibMode inflate;
  std::string header;  // the first bytes of every stream
};

const Wrapper Wrappers[] = {
    {"zlib", ZlibMode::Deflate, ZlibMode::Inflate, std::string("\x78\x9c", 2)},
    {"gzip", ZlibMode::GzipDeflate, ZlibMode::GzipInflate, std::string("\x1f\x8b\x08", 3)},
};

TEST(ZlibFilter, RoundTripsInBothWrappers) {
  const std::string inputs[] = {"", "a", std::string(10'000, 'a'), MixedText(100'000)};
  for (const Wrapper& wrapper : Wrappers) {
    for (const std::string& input : inputs) {
      SCOPED_TRACE(std::string(wrapper.name) + ", " + std::to_string(input.size()) + " bytes");
      const std::string compressed = RunZlib(wrapper.deflate, input);
      EXPECT_EQ(compressed.substr(0, wrapper.header.size()), wrapper.header);
      EXPECT_EQ(RunZlib(wrapper.inflate, compressed), input);
    }
  }
}

TEST(ZlibFilter, EmptyStreamIsAWholeStream) {
  // Header and trailer only, written at End, and it reads back as empty.
  RecordingReceiver target;
  ZlibCompressingDataMaker compressor;
  compressor.SetTarget(&target);
  compressor.Start();
  compressor.End();
  ASSERT_GE(target.calls.size(), 3u);
  EXPECT_EQ(target.calls.back(), "E");
  std::string compressed;
  for (const std::string& call : target.calls)
    if (call.starts_with("R:")) compressed += call.substr(2);
  EXPECT_EQ(compressed, std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));

  ZlibDecompressingDataMaker decompressor;
  EXPECT_EQ(RunMaker(decompressor, compressed), "");
}

TEST(ZlibFilter, EverySplitIntoTwoPushesInflatesTheSame) {
  const std::string input = MixedText(3'000);
  for (const Wrapper& wrapper : Wrappers) {
    const std::string compressed = RunZlib(wrapper.deflate, input);
    for (std::size_t split = 0; split <= compressed.size(); ++split) {
      SCOPED_TRACE(std::string(wrapper.name) + ", split at " + std::to_string(split));
      std::string output;
      StringReceiver receiver(output);
      ZlibDataMaker maker(wrapper.inflate);
      maker.SetTarget(&receiver);
      const std::string_view all(compressed);
      DataReceiver::ReceiveAllPieces(maker, {ConstData(all.substr(0, split)), ConstData(all.substr(split))});
      ASSERT_EQ(output, input);
    }
  }
}

TEST(ZlibFilter, SmallOutputRoomAndEmptyPiecesGiveTheSameStream) {
  // A driver may hand the filter an empty input, or room for a few bytes
  // only, and must finish it in as many calls as it takes.
  const std::string input = std::string(3'000, 'r') + MixedText(2'000);
  for (const Wrapper& wrapper : Wrappers) {
    SCOPED_TRACE(wrapper.name);
    ZlibFilter deflate(wrapper.deflate);
    const std::string compressed = RunFilterInChunks(deflate, input, 0, 7);
    EXPECT_EQ(compressed, RunZlib(wrapper.deflate, input));
    for (const std::size_t split : {std::size_t{0}, compressed.size() / 3, compressed.size()}) {
      ZlibFilter inflate(wrapper.inflate);
      EXPECT_EQ(RunFilterInChunks(inflate, compressed, split, 5), input);
    }
  }
}

TEST(ZlibFilter, StreamCutShortFailsAtEndWithoutEndingTheTarget) {
  const std::string compressed = RunZlib(ZlibMode::Deflate, MixedText(5'000));
  const std::size_t cuts[] = {0, 1, 2, compressed.size() / 2, compressed.size() - 4, compressed.size() - 1};
  for (const std::size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    RecordingReceiver target;
    ZlibDecompressingDataMaker maker;
    maker.SetTarget(&target);
    maker.Start();
    maker.Receive(ConstData(compressed.data(), cut));
    EXPECT_THROW(maker.End(), ZlibError);
    EXPECT_NE(target.calls.back(), "E");
  }
}

TEST(ZlibFilter, CorruptOrForeignStreamsFail) {
  const std::string zlibStream = RunZlib(ZlibMode::Deflate, MixedText(2'000));
  std::string corrupt = zlibStream;
  corrupt[1] ^= 0x01;  // the header's check bits no longer hold
  std::string flipped = zlibStream;
  flipped[flipped.size() - 2] ^= 0x40;  // the Adler-32 trailer no longer matches

  struct Case {
    const char* name;
    ZlibMode mode;
    std::string input;
  } const cases[] = {
      {"bad header", ZlibMode::Inflate, corrupt},
      {"bad checksum", ZlibMode::Inflate, flipped},
      {"zlib stream read as gzip", ZlibMode::GzipInflate, zlibStream},
      {"gzip stream read as zlib", ZlibMode::Inflate, RunZlib(ZlibMode::GzipDeflate, "text")},
      {"not compressed at all", ZlibMode::Inflate, "plain text, not a stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(RunZlib(c.mode, c.input), ZlibError);
  }
}

TEST(ZlibFilter, InputAfterTheEndOfTheStreamIsIgnored) {
  const std::string input = MixedText(4'000);
  const std::string compressed = RunZlib(ZlibMode::Deflate, input);
  const std::string trailing = "trailing bytes that are no stream";

  // In the same push, and in later pushes.
  EXPECT_EQ(RunZlib(ZlibMode::Inflate, compressed + trailing), input);
  std::string output;
  StringReceiver receiver(output);
  ZlibDecompressingDataMaker maker;
  maker.SetTarget(&receiver);
  DataReceiver::ReceiveAllPieces(maker, {ConstData(compressed), ConstData(trailing), ConstData(trailing)});
  EXPECT_EQ(output, input);

  // A plain filter driver finishes too instead of feeding the bytes again.
  ZlibDecompressor decompressor;
  EXPECT_EQ(FilterToStdString(ConstData(compressed + trailing), decompressor), input);
  EXPECT_TRUE(decompressor.IsFinished());
}

TEST(ZlibFilter, DeflatingAfterTheStreamWasClosedFails) {
  ZlibCompressor compressor;
  FilterToStdString(ConstData(std::string_view("text")), compressor);
  ASSERT_TRUE(compressor.IsFinished());
  std::uint8_t buffer[64];
  MutableData output(buffer, sizeof buffer);
  ConstData more(std::string_view("more"));
  EXPECT_THROW(compressor.Filter(more, output), ZlibError);
}

TEST(ZlibFilter, InflatingStopsAtTheOutputLimit) {
  const std::string input(10'000, 'x');
  const std::string compressed = RunZlib(ZlibMode::Deflate, input);
  {
    ZlibDecompressingDataMaker exact(input.size());
    EXPECT_EQ(RunMaker(exact, compressed), input);
  }
  {
    ZlibDecompressingDataMaker oneShort(input.size() - 1);
    EXPECT_THROW(RunMaker(oneShort, compressed), ZlibOutputLimitExceeded);
  }
  {
    ZlibFilter gzip(ZlibMode::GzipInflate, 100);
    EXPECT_THROW(FilterToStdString(ConstData(RunZlib(ZlibMode::GzipDeflate, input)), gzip), ZlibOutputLimitExceeded);
  }

  // A small input that inflates to a lot is stopped close to the limit, not
  // after it has all been written out.
  const std::string bomb = RunZlib(ZlibMode::Deflate, std::string(8u << 20, '\0'));
  ASSERT_LT(bomb.size(), 10'000u);
  RecordingReceiver target;
  ZlibDecompressingDataMaker limited(1u << 20);
  limited.SetTarget(&target);
  limited.Start();
  EXPECT_THROW(limited.Receive(ConstData(bomb)), ZlibOutputLimitExceeded);
  std::size_t delivered = 0;
  for (const std::string& call : target.calls)
    if (call.starts_with("R:")) delivered += call.size() - 2;
  EXPECT_LE(delivered, 1u << 20);

  // The limit is on inflating only.
  ZlibFilter deflate(ZlibMode::Deflate, 10);
  EXPECT_EQ(RunZlib(ZlibMode::Inflate, FilterToStdString(ConstData(input), deflate)), input);
}

// Runs a program with an argument vector and returns its exit status, or -1
// when it could not be started.
int RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ZlibFilter, GzipOutputIsReadByGzip) {
  const std::string input = MixedText(50'000);
  ZlibGzipCompressor compressor;
  const std::string compressed = FilterToStdString(ConstData(input), compressor);
  TemporaryDirectory directory;
  ASSERT_TRUE(directory.Made());
  WriteTestFile(directory.Join("body.gz"), compressed);
  const int status = RunProgram({"gzip", "-d", directory.Join("body.gz")});
  if (status == -1 || status == 127) {
    // No gzip program here: inflate it as a gzip stream and nothing else.
    ZlibFilter reader(ZlibMode::GzipInflate);
    EXPECT_EQ(FilterToStdString(ConstData(compressed), reader), input);
    return;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadTestFile(directory.Join("body")), input);
}

}  // namespace
