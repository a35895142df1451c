// The two sides of a transfer that a socket loop pumps without blocking: a
// reader hands out at most `allowance` bytes per call to a writer, which
// takes what the socket accepts right now and reports how much that was.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>

class AsyncDataWriter {
public:
  virtual ~AsyncDataWriter() = default;
  // The number of bytes accepted, possibly 0.
  virtual std::uint64_t Write(ConstData bytes) = 0;
};

class AsyncDataReader {
public:
  virtual ~AsyncDataReader() = default;
  // Everything was handed out and accepted.
  virtual bool AtEnd() = 0;
  // Offers the writer at most `allowance` bytes; returns what it accepted.
  virtual std::uint64_t ReadInto(AsyncDataWriter& writer, std::uint64_t allowance) = 0;
};
