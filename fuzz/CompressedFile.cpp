// The compressed and stored file forms ("##SC001", "##SN001"): read through
// the pulling reader with an untrusted byte limit, and through the pushing
// framing remover with an output limit.
#include "Shared/Portable/Archives/CompressedFileReader.h"
#include "Shared/Portable/Archives/CompressionRemover.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/NullSink.h"

#include <array>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ConstData bytes = FuzzBytes(data, size);
  try {
    ConstDataReader source(bytes);
    CompressedFileReader reader;
    reader.SetUntrustedByteLimit(1 << 22);
    reader.Open(source);
    std::array<std::uint8_t, 4096> buffer;
    while (!reader.AtEnd()) {
      MutableData free(buffer.data(), buffer.data() + buffer.size());
      reader.ReadSome(free);
    }
  } catch (const std::exception&) {
    // Unknown head, cut-off or corrupt stream, limit passed.
  }
  try {
    NullSink sink;
    CompressionRemover remover(sink, 1 << 22);
    DataReceiver::ReceiveAll(remover, bytes);
  } catch (const std::exception&) {
  }
  return 0;
}
