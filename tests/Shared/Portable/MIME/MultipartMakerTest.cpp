#include "Shared/Portable/MIME/MultipartMaker.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MultipartReceiver.h"
#include "tests/Shared/Portable/Lines/LineRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes the part events into one text: "s0" Start, "P4(" Part, the
// part's line events as LineRecorder writes them, ")9" EndPart, "e20" End.
class PartRecorder : public MultipartReceiver {
public:
  void Start(std::uint64_t offset) override { log += "s" + std::to_string(offset); }
  LineReceiver& Part(std::uint64_t offset) override {
    log += "P" + std::to_string(offset) + "(";
    return lines_;
  }
  void EndPart(std::uint64_t offset) override {
    log += MergePieces(lines_.log) + ")" + std::to_string(offset);
    lines_.log.clear();
  }
  void End(std::uint64_t offset) override { log += "e" + std::to_string(offset); }

  std::string log;

private:
  LineRecorder lines_;
};

std::string Parts(const std::vector<std::string_view>& pieces) {
  PartRecorder recorder;
  MultipartMaker maker;
  LineMaker lines(maker.Init(ConstData("B"), recorder));
  lines.Start();
  for (std::string_view piece : pieces) lines.Receive(ConstData(piece));
  lines.End();
  return recorder.log;
}

struct Case {
  std::string_view name;
  std::string_view body;
  std::string_view events;
};

const Case cases[] = {
    {"preamble and epilogue reach no part", "pre\n--B\nx\n--B\ny\nz\n--B--\nepi\n--B\n",
     "s0P8(S8[x]E9)9P14(S14[y]|15-16[z]E17)17e32"},
    {"the break before a delimiter belongs to it", "--B\r\n\r\nx\r\n\r\n--B--\r\n", "s0P5(S5|5-7[x]|8-10E10)10e19"},
    {"a part without a closing line ends with the body", "--B\nx\n", "s0P4(S4[x]|5-6E6)6e6"},
    {"an empty part", "--B\n--B--", "s0P4(S4E4)4e9"},
    {"no delimiter: no part", "text\n--C\n", "s0e9"},
    {"an empty body", "", "s0e0"},
};

TEST(MultipartMakerTest, PartEventsBetweenDelimiters) {
  for (const Case& c : cases) {
    EXPECT_EQ(Parts({c.body}), c.events) << c.name;
    for (std::size_t cut = 0; cut <= c.body.size(); ++cut)
      EXPECT_EQ(Parts({c.body.substr(0, cut), c.body.substr(cut)}), c.events) << c.name << " cut at " << cut;
  }
}

}  // namespace
