// Serves a file, or an inclusive byte range of it, as a whole HTTP/1.1
// message: 200 for the whole file, else 206 with Content-Range. The range is
// clipped to the file; the caller answers a range that starts beyond the end
// before making a reader. The head is built up front (at most 4096 bytes);
// file bytes are read ahead as far as the largest allowance asked for.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Net/Transfer/AsyncDataReader.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class HTTPHeaderMap;

// The file ended before the length its head announced: the response cannot
// be completed, so the connection must not be reused.
class ServedFileTruncated : public DebuggableException {};

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = UINT64_MAX;  // inclusive
};

class AsyncHTTPFileReader : public AsyncDataReader {
public:
  static constexpr std::size_t HeadCapacity = 4096;

  // `lastModified` is in microseconds since 1970 UTC. The header map's lines
  // follow the generated ones; the common head lines come right after the
  // status line.
  AsyncHTTPFileReader(std::unique_ptr<WindowsPlatform::FileReadingPath> file, ByteRange range,
                      std::int64_t lastModified, const HTTPHeaderMap& headers, UTF8Ref commonHeadLines);

  // Every byte of the head and the announced length was accepted.
  bool AtEnd() override;
  std::uint64_t ReadInto(AsyncDataWriter& writer, std::uint64_t allowance) override;

private:
  void Append(UTF8Ref piece) noexcept;

  std::unique_ptr<WindowsPlatform::FileReadingPath> file_;
  FileReader reader_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pendingBegin_ = 0;
  std::size_t pendingEnd_ = 0;
  std::uint64_t remaining_ = 0;
};

// Counts the file downloads being served, so a server can bound them.
struct CountedDownloads {
  std::mutex lock;
  std::uint64_t count = 0;
};

// An AsyncHTTPFileReader that gives its place among the counted downloads
// back when it is destroyed, from whatever thread does that.
class AsyncCountingHTTPFileReader : public AsyncHTTPFileReader {
public:
  // The caller has already added this reader to the count.
  AsyncCountingHTTPFileReader(std::shared_ptr<CountedDownloads> counter,
                              std::unique_ptr<WindowsPlatform::FileReadingPath> file, ByteRange range,
                              std::int64_t lastModified, const HTTPHeaderMap& headers, UTF8Ref commonHeadLines);
  ~AsyncCountingHTTPFileReader() override;

private:
  std::shared_ptr<CountedDownloads> counter_;
};
