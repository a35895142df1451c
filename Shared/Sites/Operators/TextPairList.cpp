#include "Shared/Sites/Operators/TextPairList.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"

#include <cstdint>

void ReadTextPairList(DataReader& reader, TextPairList& list) {
  list.clear();
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  // Every pair takes at least eight bytes, so a count beyond the data ends in
  // NoMoreData before the list can outgrow what was sent.
  for (std::uint32_t i = 0; i < count; ++i) {
    AutoUString<UTF8> first = ReadSizedTextAs<AutoUString<UTF8>>(reader);
    AutoUString<UTF8> second = ReadSizedTextAs<AutoUString<UTF8>>(reader);
    list.emplace_back(std::move(first), std::move(second));
  }
}

TextPairList ReadTextPairList(DataReader& reader) {
  TextPairList list;
  ReadTextPairList(reader, list);
  return list;
}

void WriteTextPairList(DataWriter& writer, const TextPairList& list) {
  WriteUint32(writer, static_cast<std::uint32_t>(list.size()));
  for (const auto& [first, second] : list) {
    WriteSizedUString(writer, first.Ref());
    WriteSizedUString(writer, second.Ref());
  }
}

bool TextPairListsEqual(const TextPairList& a, const TextPairList& b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].first.View() != b[i].first.View() || a[i].second.View() != b[i].second.View()) return false;
  return true;
}
