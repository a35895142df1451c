#include "Shared/Portable/Net/Transfer/ArrivalTimeParser.h"

#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/HTTP/ArrivalTimeWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Report = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>;

class RecordingReceiver : public ArrivalTimeReceiver {
public:
  void Start() override { ++starts; }
  void Arrival(std::uint64_t before, std::uint64_t count, std::uint64_t stamp) override {
    reports.emplace_back(before, count, stamp);
  }
  void End() override { ++ends; }

  std::vector<Report> reports;
  int starts = 0;
  int ends = 0;
};

std::string Record(std::uint32_t count, std::uint32_t stamp) {
  std::string r;
  for (std::uint32_t v : {count, stamp})
    for (int shift = 24; shift >= 0; shift -= 8) r.push_back(static_cast<char>((v >> shift) & 0xFF));
  return r;
}

// Feeds the stream in chunks of the given size.
std::vector<Report> Parse(const std::string& stream, std::size_t chunk) {
  RecordingReceiver receiver;
  ArrivalTimeParser parser(receiver);
  parser.Start();
  for (std::size_t i = 0; i < stream.size(); i += chunk) parser.Receive(ConstData(std::string_view(stream).substr(i, chunk)));
  parser.End();
  EXPECT_EQ(receiver.starts, 1);
  EXPECT_EQ(receiver.ends, 1);
  return receiver.reports;
}

TEST(ArrivalTimeParserTest, RecordsSplitAnywhereBetweenChunksReadTheSame) {
  const std::string stream = std::string(1, '\0') + Record(100, 7) + Record(50, 9) + Record(0, 12);
  const std::vector<Report> expected{{0, 100, 7}, {100, 50, 9}, {150, 0, 12}};
  for (std::size_t chunk : {1u, 3u, 5u, 8u, 64u}) {
    SCOPED_TRACE(chunk);
    EXPECT_EQ(Parse(stream, chunk), expected);
  }
}

TEST(ArrivalTimeParserTest, AStampBelowTheLastCountsAWrap) {
  const std::string stream = std::string(1, '\0') + Record(1, 4'294'967'290u) + Record(1, 5) + Record(1, 6) + Record(1, 2);
  const std::vector<Report> expected{
      {0, 1, 4'294'967'290u}, {1, 1, (1ull << 32) + 5}, {2, 1, (1ull << 32) + 6}, {3, 1, (2ull << 32) + 2}};
  EXPECT_EQ(Parse(stream, 8), expected);
}

TEST(ArrivalTimeParserTest, AnyOtherFormatByteIgnoresTheWholeStream) {
  EXPECT_TRUE(Parse(std::string(1, '\1') + Record(100, 7), 3).empty());
}

TEST(ArrivalTimeParserTest, ReadsWhatTheClientsWriterWrites) {
  std::string bytes;
  StringReceiver wire(bytes);
  ArrivalTimeWriter writer(wire);
  writer.Start();
  writer.Arrival(0, 2048, 1000);
  writer.Arrival(2048, 4096, 2500);
  writer.End();
  EXPECT_EQ(Parse(bytes, 5), (std::vector<Report>{{0, 2048, 1000}, {2048, 4096, 2500}}));
}

}  // namespace
