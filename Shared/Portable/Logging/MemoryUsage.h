// The process's address-space usage and the "memory" log line that reports it
// with the extremes seen so far in the process. LogMemoryUsage measures only
// when the category is enabled, so callers may call it freely.
#pragma once

#include <cstdint>

// Byte counts over the user part of the address space; committed, free and
// reserved add up to its size.
struct AddressSpaceUsage {
  std::uint64_t committed = 0;
  std::uint64_t free = 0;
  std::uint64_t reserved = 0;
  std::uint64_t largestFreeBlock = 0;
};

AddressSpaceUsage MeasureAddressSpace();

// "MEMORY USAGE: c/f/r/m; peak c/f/r/m [commit/free/reserve/maxFreeBlock, in MB]"
// in the category "memory". The extremes are the highest committed, lowest
// free, highest reserved and lowest largest free block seen in the process.
void LogMemoryUsage();
