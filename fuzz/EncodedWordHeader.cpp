// Encoded words in header values ("=?charset?B|Q?text?="), decoded and
// transcoded to UTF-8.
#include "Shared/Portable/MIME/HeaderTranscoder.h"
#include "Shared/Portable/MIME/TextHeaderDecoder.h"
#include "fuzz/FuzzSupport.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeaderTranscoder transcoder;
  TextHeaderDecoder decoder;
  decoder.SetTarget(transcoder);
  try {
    DataReceiver::ReceiveAll(decoder, FuzzBytes(data, size));
    (void)transcoder.Text();
  } catch (const std::exception&) {
  }
  return 0;
}
