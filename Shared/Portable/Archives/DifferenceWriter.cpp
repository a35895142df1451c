#include "Shared/Portable/Archives/DifferenceWriter.h"

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint8_t LiteralKind = 0x10;
constexpr std::uint8_t SkipKind = 0x20;
constexpr std::uint8_t CopyKind = 0x40;
constexpr std::uint32_t LargestOperand = std::numeric_limits<std::uint32_t>::max();

}  // namespace

void DifferenceWriter::Start() {
  pendingCopy_ = 0;
  pendingSkip_ = 0;
  output_->Start();
}

void DifferenceWriter::ReceiveData(ConstData range) {
  while (!range.Empty()) {
    FlushCopy();
    const std::size_t length = std::min<std::size_t>(range.Length(), LargestOperand);
    WriteCommand(LiteralKind, static_cast<std::uint32_t>(length));
    output_->Receive(ConstData(range.begin, length));
    range.begin += length;
  }
}

// A run that would no longer fit an operand is written out first, so the
// counts never wrap.
void DifferenceWriter::Skip(std::uint32_t count) {
  if (count == 0) return;
  FlushCopy();
  if (count > LargestOperand - pendingSkip_) FlushSkip();
  pendingSkip_ += count;
}

void DifferenceWriter::Copy(std::uint32_t count) {
  if (count == 0) return;
  FlushSkip();
  if (count > LargestOperand - pendingCopy_) FlushCopy();
  pendingCopy_ += count;
}

// A skip at the end changes nothing in the result, so it is dropped.
void DifferenceWriter::End() {
  FlushCopy();
  pendingSkip_ = 0;
  output_->End();
}

void DifferenceWriter::FlushCopy() {
  if (pendingCopy_ == 0) return;
  WriteCommand(CopyKind, pendingCopy_);
  pendingCopy_ = 0;
}

void DifferenceWriter::FlushSkip() {
  if (pendingSkip_ == 0) return;
  WriteCommand(SkipKind, pendingSkip_);
  pendingSkip_ = 0;
}

void DifferenceWriter::WriteCommand(std::uint8_t kind, std::uint32_t operand) {
  std::uint8_t command[5];
  std::uint8_t length = 0;
  do {
    command[1 + length++] = static_cast<std::uint8_t>(operand & 0xFF);
    operand >>= 8;
  } while (operand != 0);
  command[0] = static_cast<std::uint8_t>(kind | length);
  output_->Receive(ConstData(command, std::size_t{1} + length));
}
