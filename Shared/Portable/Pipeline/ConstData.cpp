#include "Shared/Portable/Pipeline/ConstData.h"

#include <algorithm>
#include <cstring>

bool ConstData::Equals(ConstData a, ConstData b) noexcept {
  const std::size_t n = a.Length();
  return n == b.Length() && (n == 0 || std::memcmp(a.begin, b.begin, n) == 0);
}

int ConstData::Compare(ConstData a, ConstData b) noexcept {
  const std::size_t la = a.Length(), lb = b.Length();
  const std::size_t common = std::min(la, lb);
  if (common != 0) {
    if (int c = std::memcmp(a.begin, b.begin, common); c != 0) return c < 0 ? -1 : 1;
  }
  return la < lb ? -1 : (la > lb ? 1 : 0);
}

bool ConstData::Less(ConstData a, ConstData b) noexcept { return Compare(a, b) < 0; }

bool ConstData::ContainsByte(ConstData r, std::uint8_t c) noexcept {
  return r.Length() != 0 && std::memchr(r.begin, c, r.Length()) != nullptr;
}

bool ConstData::Contains(ConstData r, ConstData sub) noexcept {
  if (sub.Empty()) return true;
  return r.View().find(sub.View()) != std::string_view::npos;
}

bool ConstData::EndsWith(ConstData r, ConstData suffix) noexcept {
  const std::size_t n = suffix.Length();
  return r.Length() >= n && (n == 0 || std::memcmp(r.end - n, suffix.begin, n) == 0);
}

ConstData ConstData::CopyPrefixTo(ConstData source, MutableData destination) noexcept {
  CopyIntoRange(source, destination);
  return source;
}

std::string MakeStdString(ConstData r) {
  if (r.begin == nullptr) return {};
  return std::string(r.View());
}

void CopyIntoRange(ConstData& source, MutableData& destination) noexcept {
  const std::size_t n = std::min(source.Length(), destination.Length());
  if (n != 0) std::memcpy(destination.begin, source.begin, n);
  source.begin += n;
  destination.begin += n;
}
