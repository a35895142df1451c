#include "Shared/Portable/Archives/DifferenceExpander.h"

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <algorithm>

namespace {

constexpr std::size_t CopyBlockSize = 32768;

}  // namespace

DifferenceExpander::DifferenceExpander(WindowsPlatform::FileReadingPath& oldFile, DataReceiver& output)
    : oldFile_(&oldFile), old_(oldFile, 0), output_(&output) {}

void DifferenceExpander::Start() { output_->Start(); }

void DifferenceExpander::ReceiveData(ConstData range) { output_->Receive(range); }

void DifferenceExpander::Skip(std::uint32_t count) { old_ = FileReader(*oldFile_, old_.Position() + count); }

void DifferenceExpander::Copy(std::uint32_t count) {
  std::uint8_t block[CopyBlockSize];
  while (count != 0) {
    const std::size_t length = std::min<std::size_t>(count, sizeof block);
    old_.Read(MutableData(block, length));
    output_->Receive(ConstData(block, length));
    count -= static_cast<std::uint32_t>(length);
  }
}

void DifferenceExpander::End() { output_->End(); }
