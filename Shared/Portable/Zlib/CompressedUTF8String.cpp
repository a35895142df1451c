#include "Shared/Portable/Zlib/CompressedUTF8String.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"

#include "Shared/Portable/Files/CompressionTaskManager.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Portable/Zlib/ZlibDataMaker.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <vector>

struct CompressedUTF8String::Block {
  std::atomic<std::int32_t> references{1};
  // 0 while the stored bytes are the plain text.
  std::uint32_t uncompressedLength = 0;
  std::vector<std::uint8_t> stored;

  void AddReference() noexcept { references.fetch_add(1, std::memory_order_relaxed); }
  // The holder whose release reaches zero frees the block.
  void Release() noexcept {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};

namespace {

// A zlib stream inflates to at most 1032 times its length; a recorded length
// beyond that cannot be right, and is refused before anything is allocated.
constexpr std::uint64_t MaximumInflationRatio = 1032;
// A stored length read from a source is believed only as far as its bytes
// arrive: the buffer grows in steps of this size.
constexpr std::size_t ReadStepBytes = std::size_t{1} << 20;

std::vector<std::uint8_t> ReadBytes(DataReader& reader, std::size_t count) {
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < count) {
    const std::size_t done = bytes.size();
    bytes.resize(done + std::min(count - done, ReadStepBytes));
    reader.Read(MutableData(bytes.data() + done, bytes.size() - done));
  }
  bytes.shrink_to_fit();
  return bytes;
}

}  // namespace

CompressedUTF8String::CompressedUTF8String() : block_(new Block) {}

CompressedUTF8String::CompressedUTF8String(UTF8Ref text) : block_(new Block) {
  const ConstData bytes = text.AsData();
  block_->stored.assign(bytes.begin, bytes.end);
  CompressionTaskManager::Instance().Submit(*this);
}

CompressedUTF8String::CompressedUTF8String(const CompressedUTF8String& other) noexcept : block_(other.block_) {
  block_->AddReference();
}

CompressedUTF8String& CompressedUTF8String::operator=(const CompressedUTF8String& other) noexcept {
  other.block_->AddReference();
  block_->Release();
  block_ = other.block_;
  return *this;
}

CompressedUTF8String::~CompressedUTF8String() { block_->Release(); }

void CompressedUTF8String::Compress() const {
  const BusyBlockGuard busy = AcquireBusyBlock(*this);
  Block& block = *block_;
  // The uncompressed length must fit its 32-bit field.
  if (block.uncompressedLength != 0 || block.stored.empty() ||
      block.stored.size() > std::numeric_limits<std::uint32_t>::max())
    return;
  std::string compressed;
  StringReceiver receiver(compressed);
  ZlibCompressingDataMaker compressor;
  compressor.SetTarget(&receiver);
  DataReceiver::ReceiveAll(compressor, ConstData(block.stored.data(), block.stored.size()));
  if (compressed.size() >= block.stored.size()) return;
  block.uncompressedLength = static_cast<std::uint32_t>(block.stored.size());
  block.stored = std::vector<std::uint8_t>(compressed.begin(), compressed.end());
}

AutoUString<UTF8> CompressedUTF8String::GetText() const {
  const BusyBlockGuard busy = AcquireBusyBlock(*this);
  const Block& block = *block_;
  if (block.uncompressedLength == 0)
    return AutoUString<UTF8>(UTF8Ref::FromData(ConstData(block.stored.data(), block.stored.size())));
  const std::uint64_t length = block.uncompressedLength;
  if (length > block.stored.size() * MaximumInflationRatio) throw CompressedUTF8StringDecompressionFailure();
  AutoUString<UTF8> text;
  text.Reset(length, length);
  uLongf written = length;
  const int result =
      uncompress(reinterpret_cast<Bytef*>(text.Begin()), &written, block.stored.data(), block.stored.size());
  if (result != Z_OK || written != length) throw CompressedUTF8StringDecompressionFailure();
  return text;
}

bool CompressedUTF8String::IsEmpty() const {
  const BusyBlockGuard busy = AcquireBusyBlock(*this);
  return block_->uncompressedLength == 0 && block_->stored.empty();
}

void CompressedUTF8String::WriteTo(DataWriter& writer) const {
  const BusyBlockGuard busy = AcquireBusyBlock(*this);
  const Block& block = *block_;
  if (block.stored.size() > std::numeric_limits<std::uint32_t>::max()) throw RequiredValueWouldOverflow();
  WriteUint32(writer, block.uncompressedLength);
  WriteUint32(writer, static_cast<std::uint32_t>(block.stored.size()));
  writer.Write(ConstData(block.stored.data(), block.stored.size()));
}

void CompressedUTF8String::ReadFrom(DataReader& reader) {
  *this = CompressedUTF8String();
  std::uint32_t uncompressedLength = 0;
  std::uint32_t storedLength = 0;
  ReadUint32(reader, uncompressedLength);
  ReadUint32(reader, storedLength);
  std::vector<std::uint8_t> stored = ReadBytes(reader, storedLength);
  {
    const BusyBlockGuard busy = AcquireBusyBlock(*this);
    block_->uncompressedLength = uncompressedLength;
    block_->stored = std::move(stored);
  }
  if (uncompressedLength == 0) CompressionTaskManager::Instance().Submit(*this);
}

std::uint64_t CompressedUTF8String::SerializedSize() const {
  const BusyBlockGuard busy = AcquireBusyBlock(*this);
  return block_->stored.size() + 8;
}

void CompressedUTF8String::ReadFromXML(const XMLElement& element) { *this = CompressedUTF8String(element.GetText()); }

void CompressedUTF8String::WriteToXML(XMLWriter& writer) const { writer.WriteTextOrCDATA(GetText()); }
