#include "Shared/Portable/Net/Transfer/AsyncSocketWriter.h"

#include "Shared/Portable/Net/ClientConnection.h"

std::uint64_t AsyncSocketWriter::Write(ConstData bytes) {
  if (bytes.Empty()) return 0;
  return connection_.Write(bytes);
}
