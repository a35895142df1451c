// One deflate or inflate stream over zlib, as a DataFilter, with the zlib
// (RFC 1950) or the gzip (RFC 1952) wrapper. A filter serves one stream: once
// IsFinished it stays finished, and an inflating filter ignores any input that
// follows the end of the stream. An inflating filter stops with
// ZlibOutputLimitExceeded rather than write more than its output limit.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>
#include <limits>
#include <memory>

struct z_stream_s;

// zlib could not set up a stream (it is out of memory).
class ZlibInitError : public DebuggableException {};
// A deflate or inflate call failed: corrupt compressed data, a stream that
// asks for a preset dictionary, or one that ends before its end (found by
// Finish). The stream is abandoned.
class ZlibError : public DebuggableException {};
// An inflating filter would write more than its output limit: the input
// inflates to more than its reader is willing to hold. The stream is abandoned.
class ZlibOutputLimitExceeded : public DebuggableException {};

// The values are stored and passed around as numbers 0 to 3.
enum class ZlibMode : std::int32_t {
  Deflate = 0,      // zlib stream at the default level: window bits 15, memory level 8
  Inflate = 1,      // zlib stream
  GzipDeflate = 2,  // gzip stream with zlib's default header, default level
  GzipInflate = 3,  // gzip stream only; a zlib stream is refused
};

class ZlibFilter : public DataFilter {
public:
  // Inflated output beyond this many bytes is refused unless the caller asks
  // for another limit: enough for any body or document the programs read
  // into memory, small enough to stop a small input that claims gigabytes.
  static constexpr std::uint64_t DefaultOutputLimit = std::uint64_t{1} << 30;
  // For streams the process wrote itself, e.g. its own compressed files.
  static constexpr std::uint64_t NoOutputLimit = std::numeric_limits<std::uint64_t>::max();

  // The output limit applies to the inflating modes only. Raises ZlibInitError.
  explicit ZlibFilter(ZlibMode mode, std::uint64_t outputLimit = DefaultOutputLimit);
  ZlibFilter(const ZlibFilter&) = delete;
  ZlibFilter& operator=(const ZlibFilter&) = delete;
  ~ZlibFilter() override;

  // Deflates or inflates without flushing as much as the ranges allow; an
  // empty input only writes what is pending. Raises ZlibError, and
  // ZlibOutputLimitExceeded when inflating.
  void Filter(ConstData& input, MutableData& output) override;
  // True once zlib has reported the end of the stream.
  bool IsFinished() override;
  // Writes what remains of the stream; call again with fresh output until
  // IsFinished. Inflating, a stream cut short raises ZlibError here.
  void Finish(MutableData& output) override;

private:
  bool Inflating() const noexcept;
  // One zlib call over the ranges; advances both begins and keeps the result.
  void Run(ConstData& input, MutableData& output, int flush);
  void CheckOutputLimit() const;

  int lastResult_ = 0;
  std::unique_ptr<z_stream_s> stream_;
  ZlibMode mode_;
  std::uint64_t outputLimit_;
};

// A zlib stream (RFC 1950) at the default level: compressed files and bodies
// sent with the deflate content encoding.
class ZlibCompressor : public ZlibFilter {
public:
  ZlibCompressor() : ZlibFilter(ZlibMode::Deflate) {}
};

// Reads a zlib stream (RFC 1950).
class ZlibDecompressor : public ZlibFilter {
public:
  explicit ZlibDecompressor(std::uint64_t outputLimit = DefaultOutputLimit)
      : ZlibFilter(ZlibMode::Inflate, outputLimit) {}
};

// A gzip stream (RFC 1952): bodies sent with the gzip content encoding.
class ZlibGzipCompressor : public ZlibFilter {
public:
  ZlibGzipCompressor() : ZlibFilter(ZlibMode::GzipDeflate) {}
};
