// Writes a transfer's bytes to its client connection, through TLS when the
// connection has it, without blocking: what the socket cannot take now is
// left for the next pass. The connection must outlive the writer.
#pragma once

#include "Shared/Portable/Net/Transfer/AsyncDataReader.h"

class ClientConnection;

class AsyncSocketWriter : public AsyncDataWriter {
public:
  explicit AsyncSocketWriter(ClientConnection& connection) noexcept : connection_(connection) {}

  std::uint64_t Write(ConstData bytes) override;

private:
  ClientConnection& connection_;
};
