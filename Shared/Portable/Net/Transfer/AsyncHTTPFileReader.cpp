#include "Shared/Portable/Net/Transfer/AsyncHTTPFileReader.h"

#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Dates/TimeZone.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/Transfer/AsyncHTTPResponseReader.h"
#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint64_t ClampedFirst(std::uint64_t size, ByteRange range) noexcept {
  return size == 0 ? 0 : std::min(range.first, size - 1);
}

}  // namespace

AsyncHTTPFileReader::AsyncHTTPFileReader(std::unique_ptr<WindowsPlatform::FileReadingPath> file, ByteRange range,
                                         std::int64_t lastModified, const HTTPHeaderMap& headers,
                                         UTF8Ref commonHeadLines)
    : file_(std::move(file)), reader_(*file_, ClampedFirst(file_->Size(), range)), buffer_(HeadCapacity) {
  const std::uint64_t size = reader_.Size();
  const std::uint64_t first = ClampedFirst(size, range);
  const std::uint64_t last = size == 0 ? 0 : std::min(range.last, size - 1);
  const bool whole = size == 0 || (first == 0 && last == size - 1);
  const std::uint64_t length = whole ? size : last - first + 1;

  Append(whole ? UTF8Ref("HTTP/1.1 200 OK\r\n") : UTF8Ref("HTTP/1.1 206 Partial Content\r\n"));
  Append(commonHeadLines);
  if (!whole) {
    Append("Content-Range: bytes ");
    Append(FormatDecimalU64(first, 1).Ref());
    Append("-");
    Append(FormatDecimalU64(last, 1).Ref());
    Append("/");
    Append(FormatDecimalU64(size, 1).Ref());
    Append("\r\n");
  }
  Append("Content-Length: ");
  Append(FormatDecimalU64(length, 1).Ref());
  Append("\r\nLast-Modified: ");
  Append(FormatDateTimeMicroseconds(lastModified, TimeZone(0)).Ref());
  Append("\r\n");
  AutoUString<UTF8> lines;
  AppendHeaderLines(lines, headers);
  Append(lines.Ref());
  Append("\r\n");
  remaining_ = length;
}

void AsyncHTTPFileReader::Append(UTF8Ref piece) noexcept {
  const std::size_t n = std::min(piece.Length(), buffer_.size() - pendingEnd_);
  if (n != 0) std::memcpy(buffer_.data() + pendingEnd_, piece.begin, n);
  pendingEnd_ += n;
}

bool AsyncHTTPFileReader::AtEnd() { return pendingBegin_ == pendingEnd_ && remaining_ == 0; }

std::uint64_t AsyncHTTPFileReader::ReadInto(AsyncDataWriter& writer, std::uint64_t allowance) {
  std::size_t pending = pendingEnd_ - pendingBegin_;
  if (pending < allowance && remaining_ > 0 && !reader_.AtEnd()) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(allowance, SIZE_MAX));
    if (buffer_.size() < wanted) {
      std::vector<std::uint8_t> grown(wanted);
      std::memcpy(grown.data(), buffer_.data() + pendingBegin_, pending);
      buffer_.swap(grown);
    } else if (pendingBegin_ != 0) {
      std::memmove(buffer_.data(), buffer_.data() + pendingBegin_, pending);
    }
    pendingBegin_ = 0;
    pendingEnd_ = pending;
    MutableData room(buffer_.data() + pendingEnd_, buffer_.data() + buffer_.size());
    const std::uint8_t* start = room.begin;
    reader_.ReadSome(room);
    const std::uint64_t read = static_cast<std::uint64_t>(room.begin - start);
    if (read > remaining_) {
      pendingEnd_ += static_cast<std::size_t>(remaining_);
      remaining_ = 0;
    } else {
      pendingEnd_ += static_cast<std::size_t>(read);
      remaining_ -= read;
    }
    pending = pendingEnd_ - pendingBegin_;
  }
  // The file was cut shorter than the Content-Length already sent.
  if (pending == 0 && remaining_ > 0 && reader_.AtEnd()) throw ServedFileTruncated();
  const std::size_t offered = static_cast<std::size_t>(std::min<std::uint64_t>(allowance, pending));
  const std::uint64_t accepted =
      std::min<std::uint64_t>(writer.Write(ConstData(buffer_.data() + pendingBegin_, offered)), offered);
  pendingBegin_ += static_cast<std::size_t>(accepted);
  return accepted;
}

AsyncCountingHTTPFileReader::AsyncCountingHTTPFileReader(std::shared_ptr<CountedDownloads> counter,
                                                         std::unique_ptr<WindowsPlatform::FileReadingPath> file,
                                                         ByteRange range, std::int64_t lastModified,
                                                         const HTTPHeaderMap& headers, UTF8Ref commonHeadLines)
    : AsyncHTTPFileReader(std::move(file), range, lastModified, headers, commonHeadLines),
      counter_(std::move(counter)) {}

AsyncCountingHTTPFileReader::~AsyncCountingHTTPFileReader() {
  const std::lock_guard<std::mutex> hold(counter_->lock);
  --counter_->count;
}
