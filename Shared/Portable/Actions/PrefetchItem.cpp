#include "Shared/Portable/Actions/PrefetchItem.h"

#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Charsets/UTF8CaseMapper.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

namespace {

std::string NormaliseSize(UTF8Ref size) {
  const AutoUString<UTF8> lowered = ToLowerCaseUTF8(size);
  std::string_view text = TrimWhitespace(lowered.Ref()).View();
  constexpr std::string_view prefix = "size:";
  if (text.starts_with(prefix)) {
    text = TrimWhitespace(UTF8Ref(text.substr(prefix.size()))).View();
    if (text == "null") return {};
  }
  return std::string(text);
}

void NormaliseHash(UTF8Ref hash, std::string& algorithm, std::string& value) {
  const std::string_view text = hash.View();
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) return;
  if (text.find(':', colon + 1) != std::string_view::npos) return;
  algorithm = ToLowerCaseUTF8(UTF8Ref(text.substr(0, colon))).ToStdString();
  value = ToLowerCaseUTF8(UTF8Ref(text.substr(colon + 1))).ToStdString();
  if (value == "null") value.clear();
}

}  // namespace

PrefetchItem::PrefetchItem(UTF8Ref url_, UTF8Ref size, UTF8Ref hash, UTF8Ref name_, bool flag1_, bool flag2_,
                           bool numbered_, std::uint32_t index_)
    : name(name_.ToStdString()),
      sizeText(NormaliseSize(size)),
      url(TrimWhitespace(url_).ToStdString()),
      flag1(flag1_),
      flag2(flag2_),
      numbered(numbered_),
      index(index_) {
  NormaliseHash(hash, hashAlgorithm, hashValue);
}

std::string PrefetchItem::GetName() const {
  if (!name.empty()) return name;
  const std::size_t last = url.find_last_of("/\\");
  return last == std::string::npos ? url : url.substr(last + 1);
}

bool PrefetchItem::GetSize(std::uint64_t& size) const noexcept {
  return TryParseUnsigned64(UTF8Ref(sizeText), size) == ParseStatus::Parsed;
}

void PrefetchItemList::AddItem(UTF8Ref url, UTF8Ref size, UTF8Ref hash, UTF8Ref name, bool flag1, bool flag2) {
  items_.emplace_back(url, size, hash, name, flag1, flag2, false, 0);
}

void PrefetchItemList::AddNumberedItem(UTF8Ref url, UTF8Ref size, UTF8Ref hash, UTF8Ref name, bool flag1,
                                       bool flag2) {
  items_.emplace_back(url, size, hash, name, flag1, flag2, true, numbered_ + 1);
  ++numbered_;
}

const PrefetchItem& PrefetchItemList::GetItem(std::size_t i) const {
  ORV_REQUIRE(i < items_.size());
  return items_[i];
}

void PrefetchItemList::Clear() noexcept {
  items_.clear();
  numbered_ = 0;
}

bool IsAllowed(const std::set<std::string>* allowed, UTF8Ref text) {
  if (allowed == nullptr) return true;
  return allowed->count(TrimWhitespace(text).ToStdString()) != 0;
}
