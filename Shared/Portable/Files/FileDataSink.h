// Writes a stream into a file that its caller has opened, from a start offset
// on. The sink never opens or closes the file; End flushes it to the disk
// unless the sink was made with noFlush.
#pragma once

#include "Shared/Portable/Files/FileWriter.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>
#include <optional>

namespace WindowsPlatform {
class FileWritingPath;
}

class FileDataSink : public DataReceiver {
public:
  explicit FileDataSink(bool noFlush = false) noexcept : noFlush_(noFlush) {}

  // The open file to write (it must outlive the stream) and where to begin.
  void SetTarget(WindowsPlatform::FileWritingPath& path, std::uint64_t startOffset) noexcept;

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  bool noFlush_;
  WindowsPlatform::FileWritingPath* path_ = nullptr;
  std::uint64_t startOffset_ = 0;
  std::optional<FileWriter> writer_;
};
