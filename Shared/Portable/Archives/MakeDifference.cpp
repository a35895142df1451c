#include "Shared/Portable/Archives/MakeDifference.h"

#include "Shared/Portable/Archives/DifferenceReceiver.h"
#include "Shared/Portable/Archives/DifferenceWriter.h"
#include "Shared/Portable/BinaryDiff/CommonBlockFinder.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/DataReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t WindowSize = 71680;
// Kept behind the scan when a window moves on, so a match may reach back.
constexpr std::size_t History = 8192;
constexpr std::size_t ShortestMatch = 32;
constexpr std::uint64_t LargestOperand = std::numeric_limits<std::uint32_t>::max();

// A stretch of one stream: buffer[0] is the stream byte at offset; bytes
// before start are done with (emitted or passed over), bytes from scan on are
// not yet seen by the finder, and filled bytes are held.
class Window {
public:
  explicit Window(DataReader& reader) : reader_(&reader), buffer_(WindowSize) {}

  const std::uint8_t* Data() const noexcept { return buffer_.data(); }
  std::size_t Start() const noexcept { return start_; }
  std::size_t Scan() const noexcept { return scan_; }
  std::size_t Filled() const noexcept { return filled_; }
  std::uint64_t Offset() const noexcept { return offset_; }
  bool Scanned() const noexcept { return scan_ == filled_; }
  bool ReaderAtEnd() const { return reader_->AtEnd(); }
  // The stream position the finder has reached in this stream.
  std::uint64_t ScanPosition() const noexcept { return offset_ + scan_; }

  ConstData Unscanned() const noexcept { return ConstData(buffer_.data() + scan_, buffer_.data() + filled_); }
  ConstData Pending() const noexcept { return ConstData(buffer_.data() + start_, buffer_.data() + filled_); }
  void ScannedTo(const std::uint8_t* position) noexcept { scan_ = static_cast<std::size_t>(position - buffer_.data()); }

  // Marks the bytes before index done; the scan never lags behind them.
  void MoveStartTo(std::size_t index) noexcept {
    start_ = index;
    scan_ = std::max(scan_, start_);
  }

  // Reads more once no more than the history is held ahead of the start.
  void RefillWhenLow() {
    if (filled_ - start_ > History || reader_->AtEnd()) return;
    std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
    offset_ += start_;
    scan_ -= start_;
    filled_ -= start_;
    start_ = 0;
    MutableData free(buffer_.data() + filled_, buffer_.data() + buffer_.size());
    reader_->ReadSome(free);
    filled_ = static_cast<std::size_t>(free.begin - buffer_.data());
  }

  // The stream position of a finder position, which counts the stream's
  // bytes modulo 2^32 and never lies ahead of the scan; none when it lies
  // further back than can be told.
  std::optional<std::uint64_t> Widen(std::uint32_t position) const noexcept {
    const std::uint64_t current = ScanPosition();
    const std::uint32_t behind = static_cast<std::uint32_t>(current) - position;
    if (behind > current) return std::nullopt;
    return current - behind;
  }

  // The buffer index of a stream position within the pending bytes.
  std::optional<std::size_t> IndexOf(std::uint64_t position) const noexcept {
    if (position < offset_ + start_ || position > offset_ + filled_) return std::nullopt;
    return static_cast<std::size_t>(position - offset_);
  }

private:
  DataReader* reader_;
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;
  std::size_t scan_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t offset_ = 0;
};

void SendData(DifferenceReceiver& receiver, ConstData range) {
  if (!range.Empty()) receiver.ReceiveData(range);
}

void SendSkip(DifferenceReceiver& receiver, std::uint64_t count) {
  for (; count != 0; count -= std::min(count, LargestOperand))
    receiver.Skip(static_cast<std::uint32_t>(std::min(count, LargestOperand)));
}

void SendCopy(DifferenceReceiver& receiver, std::uint64_t count) {
  for (; count != 0; count -= std::min(count, LargestOperand))
    receiver.Copy(static_cast<std::uint32_t>(std::min(count, LargestOperand)));
}

class DifferenceComputation {
public:
  DifferenceComputation(DataReader& newData, DataReader& oldData, DifferenceReceiver& receiver)
      : new_(newData), old_(oldData), receiver_(&receiver) {}

  void Run() {
    receiver_->Start();
    for (;;) {
      new_.RefillWhenLow();
      old_.RefillWhenLow();
      if ((new_.Scanned() && !new_.ReaderAtEnd()) || (old_.Scanned() && !old_.ReaderAtEnd())) {
        LetGo();
        new_.RefillWhenLow();
        old_.RefillWhenLow();
      }
      if (new_.Scanned() && old_.Scanned()) break;
      TryCandidate();
    }
    SendData(*receiver_, new_.Pending());
    receiver_->End();
  }

private:
  // Lets go of what a scanned-out window holds before its last History bytes:
  // new bytes are emitted, old bytes passed over.
  void LetGo() {
    if (new_.Scanned() && !new_.ReaderAtEnd() && new_.Filled() - new_.Start() > History) {
      const std::size_t keep = new_.Filled() - History;
      SendData(*receiver_, ConstData(new_.Data() + new_.Start(), new_.Data() + keep));
      new_.MoveStartTo(keep);
    }
    if (old_.Scanned() && !old_.ReaderAtEnd() && old_.Filled() - old_.Start() > History) {
      const std::size_t keep = old_.Filled() - History;
      SendSkip(*receiver_, keep - old_.Start());
      old_.MoveStartTo(keep);
    }
  }

  void TryCandidate() {
    // The new stream goes first and is sampled more densely: the finder's A.
    ConstData newBytes = new_.Unscanned();
    ConstData oldBytes = old_.Unscanned();
    const CommonBlockPositions candidate = finder_.FindCommonBlock(newBytes, oldBytes);
    new_.ScannedTo(newBytes.begin);
    old_.ScannedTo(oldBytes.begin);
    if (!candidate.Found()) return;

    const std::optional<std::uint64_t> newPosition = new_.Widen(candidate.a);
    const std::optional<std::uint64_t> oldPosition = old_.Widen(candidate.b);
    if (!oldPosition || !newPosition) return;
    const std::optional<std::size_t> oldIndex = old_.IndexOf(*oldPosition);
    const std::optional<std::size_t> newIndex = new_.IndexOf(*newPosition);
    if (!oldIndex || !newIndex) return;

    const std::uint8_t* const oldData = old_.Data();
    const std::uint8_t* const newData = new_.Data();
    std::size_t oldBegin = *oldIndex;
    std::size_t newBegin = *newIndex;
    while (oldBegin > old_.Start() && newBegin > new_.Start() && oldData[oldBegin - 1] == newData[newBegin - 1]) {
      --oldBegin;
      --newBegin;
    }
    std::size_t oldEnd = *oldIndex;
    std::size_t newEnd = *newIndex;
    while (oldEnd < old_.Filled() && newEnd < new_.Filled() && oldData[oldEnd] == newData[newEnd]) {
      ++oldEnd;
      ++newEnd;
    }
    if (newEnd - newBegin < ShortestMatch) return;

    SendData(*receiver_, ConstData(newData + new_.Start(), newData + newBegin));
    SendSkip(*receiver_, oldBegin - old_.Start());
    SendCopy(*receiver_, newEnd - newBegin);
    old_.MoveStartTo(oldEnd);
    new_.MoveStartTo(newEnd);
    // The finder restarts its hashes after the match; it counts in 32 bits.
    finder_.SetMinimumPositions(static_cast<std::uint32_t>(new_.ScanPosition()),
                                static_cast<std::uint32_t>(old_.ScanPosition()));
  }

  Window new_;
  Window old_;
  DifferenceReceiver* receiver_;
  CommonBlockFinder finder_;
};

}  // namespace

void MakeDifference(DataReader& newData, DataReader& oldData, DifferenceReceiver& receiver) {
  DifferenceComputation(newData, oldData, receiver).Run();
}

void MakeDifferenceFile(const FileLocation& newFile, const FileLocation& oldFile, DataReceiver& output) {
  WindowsPlatform::FileReadingPath newPath(newFile);
  WindowsPlatform::FileReadingPath oldPath(oldFile);
  FileReader newReader(newPath);
  FileReader oldReader(oldPath);
  DifferenceWriter writer(output);
  MakeDifference(newReader, oldReader, writer);
}
