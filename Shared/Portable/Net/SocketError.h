// The failures of socket calls. SocketError carries the system's error code
// (an errno value) and the text "Socket Error: Windows Error 0x{code}: {text}";
// SocketClosedError says only that the peer closed the connection, so callers
// can end a connection quietly on it and report any other failure.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

class SocketError : public ExceptionPL {
public:
  explicit SocketError(std::uint32_t code);
  SocketError(const SocketError& other) = default;

  std::uint32_t Code() const noexcept { return code_; }

private:
  std::uint32_t code_;
};

// The peer closed the connection.
class SocketClosedError : public DebuggableException {};
