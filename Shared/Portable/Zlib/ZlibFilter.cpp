#include "Shared/Portable/Zlib/ZlibFilter.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr int ZlibWindowBits = 15;
// zlib reads window bits above 15 as "the same window, gzip wrapper".
constexpr int GzipWindowBits = ZlibWindowBits + 16;
constexpr int DefaultMemoryLevel = 8;

// zlib counts in 32-bit units; a longer range is taken in several calls.
uInt ZlibCount(std::size_t length) noexcept {
  return static_cast<uInt>(std::min<std::size_t>(length, std::numeric_limits<uInt>::max()));
}

}  // namespace

ZlibFilter::ZlibFilter(ZlibMode mode, std::uint64_t outputLimit)
    : stream_(std::make_unique<z_stream>()), mode_(mode), outputLimit_(outputLimit) {
  const int windowBits =
      mode == ZlibMode::GzipDeflate || mode == ZlibMode::GzipInflate ? GzipWindowBits : ZlibWindowBits;
  const int result = Inflating() ? inflateInit2(stream_.get(), windowBits)
                                 : deflateInit2(stream_.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits,
                                                DefaultMemoryLevel, Z_DEFAULT_STRATEGY);
  if (result != Z_OK) throw ZlibInitError();
}

ZlibFilter::~ZlibFilter() {
  if (Inflating())
    inflateEnd(stream_.get());
  else
    deflateEnd(stream_.get());
}

bool ZlibFilter::Inflating() const noexcept { return mode_ == ZlibMode::Inflate || mode_ == ZlibMode::GzipInflate; }

void ZlibFilter::Filter(ConstData& input, MutableData& output) {
  if (IsFinished()) {
    // Deflating, more input after the stream was closed would be lost.
    if (!Inflating()) throw ZlibError();
    // Inflating, what follows the end of the stream is not part of it; taking
    // it keeps a driver from feeding it again and again.
    input.begin = input.end;
    return;
  }
  Run(input, output, Z_NO_FLUSH);
}

bool ZlibFilter::IsFinished() { return lastResult_ == Z_STREAM_END; }

void ZlibFilter::Finish(MutableData& output) {
  if (IsFinished()) return;
  ConstData none;
  Run(none, output, Z_FINISH);
}

void ZlibFilter::Run(ConstData& input, MutableData& output, int flush) {
  CheckOutputLimit();
  z_stream& stream = *stream_;
  stream.next_in = const_cast<Bytef*>(input.begin);
  stream.avail_in = ZlibCount(input.Length());
  stream.next_out = output.begin;
  stream.avail_out = ZlibCount(output.Length());
  std::uint8_t* const outputBefore = output.begin;

  int result = Inflating() ? inflate(&stream, flush) : deflate(&stream, flush);
  input.begin = stream.next_in;
  output.begin = stream.next_out;
  // Z_BUF_ERROR says only that this call could do nothing. Without flushing
  // that is an empty input or a full output, which a driver may well pass
  // (it sees for itself whether anything moved). Inflating with Z_FINISH,
  // zlib reports it whenever the stream has not ended yet, even after writing
  // output; only a call that wrote nothing means the data ended early.
  if (result == Z_BUF_ERROR && (flush == Z_NO_FLUSH || (Inflating() && output.begin != outputBefore))) result = Z_OK;
  lastResult_ = result;
  if (result != Z_OK && result != Z_STREAM_END) throw ZlibError();
  CheckOutputLimit();
}

void ZlibFilter::CheckOutputLimit() const {
  if (Inflating() && stream_->total_out > outputLimit_) throw ZlibOutputLimitExceeded();
}
