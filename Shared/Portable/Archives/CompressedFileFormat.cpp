#include "Shared/Portable/Archives/CompressedFileFormat.h"

#include <cstdint>

namespace {

constexpr std::uint8_t CompressedMagic[FramingMagicLength] = {'#', '#', 'S', 'C', '0', '0', '1', 0};
constexpr std::uint8_t StoredMagic[FramingMagicLength] = {'#', '#', 'S', 'N', '0', '0', '1', 0};

}  // namespace

ConstData CompressedFileMagic() noexcept { return ConstData(CompressedMagic, sizeof CompressedMagic); }

ConstData StoredFileMagic() noexcept { return ConstData(StoredMagic, sizeof StoredMagic); }

bool StartsWithCompressedFileMagic(ConstData bytes) noexcept {
  return bytes.Length() >= FramingMagicLength &&
         ConstData::Equals(ConstData(bytes.begin, FramingMagicLength), CompressedFileMagic());
}
