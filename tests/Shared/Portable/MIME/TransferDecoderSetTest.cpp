#include "Shared/Portable/MIME/TransferDecoderSet.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::string Decode(TransferDecoderSet& decoders, std::string_view encoding, std::string_view body) {
  std::string output;
  StringReceiver target(output);
  LineMaker lines(decoders.SelectTransferDecoder(ConstData(encoding), target));
  DataReceiver::ReceiveAll(lines, ConstData(body));
  return output;
}

struct Case {
  std::string_view encoding;
  std::string_view body;
  std::string_view output;
};

const Case cases[] = {
    {"base64", "YW\nJj\n", "abc"},
    {"BASE64 ", "YW\nJj", "abc"},
    {"quoted-printable", "a=3D=\nb \nc", "a=b\r\nc"},
    {"Quoted-Printable", "=41\n", "A\r\n"},
    {"7bit", "a\nb=3D\n", "a\r\nb=3D\r\n"},
    {"8bit", "a\rb", "a\r\nb"},
    {"", "YW\nJj", "YW\r\nJj"},
    {"x-unknown", "=41", "=41"},
};

}  // namespace

TEST(TransferDecoderSet, DecodesByTheNamedEncoding) {
  TransferDecoderSet decoders;
  for (const Case& c : cases) EXPECT_EQ(Decode(decoders, c.encoding, c.body), c.output) << c.encoding;
}
