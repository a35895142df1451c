#include "Shared/Portable/MIME/QDecodingDataMaker.h"

#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::string Decode(std::string_view text, std::size_t cut1, std::size_t cut2) {
  std::string output;
  StringReceiver collector(output);
  QDecodingDataMaker maker(collector);
  maker.Start();
  maker.Receive(ConstData(text.substr(0, cut1)));
  maker.Receive(ConstData(text.substr(cut1, cut2 - cut1)));
  maker.Receive(ConstData(text.substr(cut2)));
  maker.End();
  return output;
}

struct Case {
  std::string_view input;
  std::string_view output;
};

const Case cases[] = {
    {"W=C3=b6rld", "W\xc3\xb6rld"},
    {"a_b__c", "a b  c"},
    {"=3D=3d", "=="},
    {"=G1=_x", "=G1= x"},
    {"ab=4", "ab=4"},
    {"ab=", "ab="},
    {"==41", "=A"},
};

}  // namespace

TEST(QDecodingDataMaker, DecodesTheSameHoweverTheTextIsCut) {
  for (const Case& c : cases) {
    for (std::size_t cut1 = 0; cut1 <= c.input.size(); ++cut1) {
      for (std::size_t cut2 = cut1; cut2 <= c.input.size(); ++cut2) {
        EXPECT_EQ(Decode(c.input, cut1, cut2), c.output) << c.input << " cut at " << cut1 << ", " << cut2;
      }
    }
  }
}
