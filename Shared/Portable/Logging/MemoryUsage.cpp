#include "Shared/Portable/Logging/MemoryUsage.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Logging/FormatPrintf.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

namespace {

// The user part of the address space of an x86-64 process (47 bits); the
// kernel's vsyscall page above it is not the process's to use.
constexpr std::uint64_t UserAddressSpaceEnd = std::uint64_t(1) << 47;

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
// The buffer getline allocates and grows.
struct LineBuffer {
  char* text = nullptr;
  std::size_t capacity = 0;
  LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { std::free(text); }
};

struct Mapping {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  bool accessible = false;
};

// A line of /proc/self/maps: "begin-end perms offset device inode [path]",
// the addresses in hexadecimal, the permissions as "rwxp" with "-" for none.
bool ParseMapping(std::string_view line, Mapping& mapping) {
  const char* p = line.data();
  const char* const last = line.data() + line.size();
  auto [afterBegin, beginError] = std::from_chars(p, last, mapping.begin, 16);
  if (beginError != std::errc() || afterBegin == last || *afterBegin != '-') return false;
  auto [afterEnd, endError] = std::from_chars(afterBegin + 1, last, mapping.end, 16);
  if (endError != std::errc() || last - afterEnd < 4 || *afterEnd != ' ') return false;
  const std::string_view access(afterEnd + 1, 3);
  mapping.accessible = access != "---";
  return mapping.begin < mapping.end;
}

// Bytes to megabytes of 2^20 bytes, through single precision as the line has
// always shown them.
double Megabytes(std::uint64_t bytes) { return static_cast<float>(bytes) * 0x1p-20f; }

// Process-wide extremes. Updated without a lock: two concurrent measurements
// may lose one of them, which the line can afford.
std::atomic<std::uint64_t> highestCommitted{0};
std::atomic<std::uint64_t> lowestFree{std::numeric_limits<std::uint64_t>::max()};
std::atomic<std::uint64_t> highestReserved{0};
std::atomic<std::uint64_t> lowestLargestFreeBlock{std::numeric_limits<std::uint64_t>::max()};

std::uint64_t KeepHighest(std::atomic<std::uint64_t>& extreme, std::uint64_t value) {
  if (value > extreme.load(std::memory_order_relaxed)) extreme.store(value, std::memory_order_relaxed);
  return extreme.load(std::memory_order_relaxed);
}
std::uint64_t KeepLowest(std::atomic<std::uint64_t>& extreme, std::uint64_t value) {
  if (value < extreme.load(std::memory_order_relaxed)) extreme.store(value, std::memory_order_relaxed);
  return extreme.load(std::memory_order_relaxed);
}

}  // namespace

// The address space is read as the kernel lists it: each mapping with any
// access right is committed (it may be touched and charged at any time, the
// way committed pages are), each mapping without any is reserved (address
// space held, as thread-stack guards and the allocator's arena reservations
// are, but unusable until its protection changes), and every gap between
// mappings below the end of user space is free, the largest gap being the
// largest free block.
AddressSpaceUsage MeasureAddressSpace() {
  const std::unique_ptr<std::FILE, FileCloser> maps(std::fopen("/proc/self/maps", "re"));
  if (!maps) ThrowWindowsError(Windows::Error(static_cast<std::uint32_t>(errno != 0 ? errno : EIO)));

  AddressSpaceUsage usage;
  std::uint64_t covered = 0;  // the end of the highest mapping so far
  const auto addGap = [&](std::uint64_t until) {
    if (until <= covered) return;
    usage.free += until - covered;
    usage.largestFreeBlock = std::max(usage.largestFreeBlock, until - covered);
  };

  LineBuffer line;
  for (;;) {
    const ssize_t length = ::getline(&line.text, &line.capacity, maps.get());
    if (length < 0) break;
    Mapping mapping;
    if (!ParseMapping(std::string_view(line.text, static_cast<std::size_t>(length)), mapping)) continue;
    if (mapping.begin >= UserAddressSpaceEnd) break;
    // The list is read in pieces while the process may map and unmap, so a
    // mapping may overlap what was counted already; count each byte once.
    const std::uint64_t begin = std::max(mapping.begin, covered);
    const std::uint64_t end = std::min(mapping.end, UserAddressSpaceEnd);
    if (end <= begin) continue;
    addGap(begin);
    (mapping.accessible ? usage.committed : usage.reserved) += end - begin;
    covered = end;
  }
  addGap(UserAddressSpaceEnd);
  return usage;
}

void LogMemoryUsage() {
  if (!IsLogCategoryEnabled("memory")) return;
  const AddressSpaceUsage now = MeasureAddressSpace();
  const std::uint64_t peakCommitted = KeepHighest(highestCommitted, now.committed);
  const std::uint64_t peakFree = KeepLowest(lowestFree, now.free);
  const std::uint64_t peakReserved = KeepHighest(highestReserved, now.reserved);
  const std::uint64_t peakLargestFree = KeepLowest(lowestLargestFreeBlock, now.largestFreeBlock);
  LogLine("memory") << FormatPrintf(
      "MEMORY USAGE: %.3f/%.3f/%.3f/%.3f; peak %.3f/%.3f/%.3f/%.3f [commit/free/reserve/maxFreeBlock, in MB]",
      Megabytes(now.committed), Megabytes(now.free), Megabytes(now.reserved), Megabytes(now.largestFreeBlock),
      Megabytes(peakCommitted), Megabytes(peakFree), Megabytes(peakReserved), Megabytes(peakLargestFree));
}
