#include "Shared/Portable/Archives/DifferenceMaker.h"

#include "Shared/Portable/Archives/DifferenceReceiver.h"

#include <algorithm>

namespace {

constexpr std::uint8_t LiteralKind = 0x1;
constexpr std::uint8_t SkipKind = 0x2;
constexpr std::uint8_t CopyKind = 0x4;
constexpr std::uint32_t LongestOperand = 4;

}  // namespace

void DifferenceMaker::Start() {
  kind_ = 0;
  operandBytesExpected_ = 0;
  operand_ = 0;
  operandShift_ = 0;
  literalBytesExpected_ = 0;
  target_->Start();
}

void DifferenceMaker::Receive(ConstData range) {
  while (!range.Empty()) {
    if (literalBytesExpected_ != 0) {
      const std::size_t length = std::min<std::size_t>(range.Length(), literalBytesExpected_);
      literalBytesExpected_ -= static_cast<std::uint32_t>(length);
      const ConstData literal(range.begin, length);
      range.begin += length;
      target_->ReceiveData(literal);
      continue;
    }
    const std::uint8_t byte = *range.begin++;
    if (operandBytesExpected_ != 0) {
      operand_ |= std::uint32_t{byte} << operandShift_;
      operandShift_ += 8;
      if (--operandBytesExpected_ == 0) ActOnCommand();
      continue;
    }
    kind_ = static_cast<std::uint8_t>(byte >> 4);
    operandBytesExpected_ = byte & 0x0F;
    if (operandBytesExpected_ == 0 || operandBytesExpected_ > LongestOperand) throw IllFormedDifferenceData();
    operand_ = 0;
    operandShift_ = 0;
  }
}

void DifferenceMaker::ActOnCommand() {
  switch (kind_) {
    case LiteralKind:
      literalBytesExpected_ = operand_;
      return;
    case SkipKind:
      target_->Skip(operand_);
      return;
    case CopyKind:
      target_->Copy(operand_);
      return;
    default:
      throw IllFormedDifferenceData();
  }
}

void DifferenceMaker::End() {
  if (operandBytesExpected_ != 0 || literalBytesExpected_ != 0) throw IllFormedDifferenceData();
  target_->End();
}
