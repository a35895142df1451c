#include "Shared/Portable/Ascii/CaseLoweringFilter.h"

#include "Shared/Portable/Codecs/FilterToString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds the text in pieces of `inputStep` bytes into outputs of `outputRoom`
// bytes, as a pipeline would, and collects what comes out.
std::string RunSplit(DataFilter& filter, std::string_view text, std::size_t inputStep, std::size_t outputRoom) {
  std::string result;
  for (std::size_t at = 0; at < text.size(); at += inputStep) {
    ConstData input(text.substr(at, inputStep));
    while (!input.Empty()) {
      std::uint8_t buffer[8];
      MutableData output(buffer, outputRoom);
      const std::size_t before = input.Length();
      filter.Filter(input, output);
      const std::size_t written = static_cast<std::size_t>(output.begin - buffer);
      EXPECT_EQ(before - input.Length(), written);
      EXPECT_EQ(written, std::min(before, outputRoom));
      result.append(reinterpret_cast<char*>(buffer), written);
    }
  }
  EXPECT_TRUE(filter.IsFinished());
  return result;
}

TEST(CaseFilters, MapLettersAcrossSplitInputAndSmallOutput) {
  const std::string_view text = "MiXeD Case \xc3\x84 Text@[Z]";
  for (std::size_t step : {1u, 3u, 7u}) {
    for (std::size_t room : {1u, 2u, 8u}) {
      EXPECT_EQ(RunSplit(Ascii::CaseLoweringFilter::Instance(), text, step, room), "mixed case \xc3\x84 text@[z]");
      EXPECT_EQ(RunSplit(Ascii::CaseRaisingFilter::Instance(), text, step, room), "MIXED CASE \xc3\x84 TEXT@[Z]");
    }
  }
}

TEST(CaseFilters, SharedInstanceRunsInsideOneShotHelpers) {
  EXPECT_EQ(&Ascii::CaseLoweringFilter::Instance(), &Ascii::CaseLoweringFilter::Instance());
  EXPECT_EQ(FilterToStdString(ConstData(std::string_view("Content-ID")), Ascii::CaseLoweringFilter::Instance()),
            "content-id");
}

}  // namespace
