#include "Shared/Portable/Archives/CompressedFileReader.h"

#include "Shared/Portable/Archives/CompressedFileFormat.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Zlib/ZlibFilter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t InputBufferSize = 32768;

}  // namespace

CompressedFileReader::CompressedFileReader() : input_(InputBufferSize) {}

CompressedFileReader::CompressedFileReader(WindowsPlatform::FileReadingPath& path) : CompressedFileReader() {
  Open(path);
}

CompressedFileReader::~CompressedFileReader() = default;

void CompressedFileReader::Open(WindowsPlatform::FileReadingPath& path) {
  fileReader_ = std::make_unique<FileReader>(path, 0);
  source_ = fileReader_.get();
  Attach();
}

void CompressedFileReader::Open(DataReader& source) {
  fileReader_.reset();
  source_ = &source;
  Attach();
}

// The untrusted byte limit, not the filter, bounds what is inflated here.
void CompressedFileReader::Attach() {
  decompressor_ = std::make_unique<ZlibDecompressor>(ZlibFilter::NoOutputLimit);
  inputBegin_ = inputEnd_ = input_.data();
  lookAheadBegin_ = lookAheadEnd_ = 0;
  byteCount_ = 0;

  std::uint8_t head[FramingHeadLength];
  source_->Read(MutableData(head, FramingMagicLength));
  if (!StartsWithCompressedFileMagic(ConstData(head, FramingMagicLength))) throw FileStartingBytesNotRecognized();
  source_->Read(MutableData(head + FramingMagicLength, FramingHeadLength - FramingMagicLength));
  byteCount_ += FramingHeadLength;
  RefillLookAhead();
}

void CompressedFileReader::Rewind() {
  source_->Rewind();
  Attach();
}

bool CompressedFileReader::AtEnd() { return lookAheadBegin_ == lookAheadEnd_; }

void CompressedFileReader::ReadSome(MutableData& range) {
  if (untrustedByteLimit_ != 0 && byteCount_ > untrustedByteLimit_) throw UntrustedByteLimitExceeded();
  const std::size_t copied = std::min(range.Length(), lookAheadEnd_ - lookAheadBegin_);
  std::memcpy(range.begin, lookAhead_.data() + lookAheadBegin_, copied);
  range.begin += copied;
  lookAheadBegin_ += copied;
  Fill(range);
  RefillLookAhead();
}

void CompressedFileReader::RefillLookAhead() {
  const std::size_t held = lookAheadEnd_ - lookAheadBegin_;
  std::memmove(lookAhead_.data(), lookAhead_.data() + lookAheadBegin_, held);
  lookAheadBegin_ = 0;
  MutableData free(lookAhead_.data() + held, lookAhead_.data() + lookAhead_.size());
  Fill(free);
  lookAheadEnd_ = static_cast<std::size_t>(free.begin - lookAhead_.data());
}

void CompressedFileReader::Fill(MutableData& target) {
  while (!target.Empty() && !decompressor_->IsFinished()) {
    if (inputBegin_ == inputEnd_ && !source_->AtEnd()) {
      MutableData free(input_.data(), input_.size());
      source_->ReadSome(free);
      inputBegin_ = input_.data();
      inputEnd_ = free.begin;
    }
    std::uint8_t* const before = target.begin;
    ConstData input(inputBegin_, inputEnd_);
    decompressor_->Filter(input, target);
    inputBegin_ = input.begin;
    // Once the data is used up, finishing tells a complete stream from a
    // cut-off one, which raises ZlibError.
    if (inputBegin_ == inputEnd_ && source_->AtEnd() && !decompressor_->IsFinished() && !target.Empty())
      decompressor_->Finish(target);
    byteCount_ += static_cast<std::uint64_t>(target.begin - before);
  }
}
