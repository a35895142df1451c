// The record of one prefetch item of an action's download commands, with its
// size and hash arguments normalised, and the list of one script's items.
// Items in the list never move once added, so references to them stay valid
// until Clear.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>

struct PrefetchItem {
  // Normalises size ("size:N", "size:null", any case) and hash
  // ("algorithm:value"), and trims the URL.
  PrefetchItem(UTF8Ref url, UTF8Ref size, UTF8Ref hash, UTF8Ref name, bool flag1, bool flag2, bool numbered,
               std::uint32_t index);

  // The name given, else the last component of the URL read as a path.
  std::string GetName() const;
  // False when the size text is empty or not an unsigned decimal number.
  bool GetSize(std::uint64_t& size) const noexcept;
  // Both parts of the hash are present.
  bool HasHash() const noexcept { return !hashAlgorithm.empty() && !hashValue.empty(); }

  std::string name;
  std::string sizeText;
  std::string url;
  std::string hashAlgorithm;
  std::string hashValue;
  bool flag1;
  bool flag2;
  bool numbered;
  std::uint32_t index;  // 0 for unnumbered items
};

class PrefetchItemList {
public:
  void AddItem(UTF8Ref url, UTF8Ref size, UTF8Ref hash, UTF8Ref name, bool flag1, bool flag2);
  // Numbers run 1, 2, ... in the order of addition until Clear.
  void AddNumberedItem(UTF8Ref url, UTF8Ref size, UTF8Ref hash, UTF8Ref name, bool flag1, bool flag2);
  // The i-th item in order of addition; out of range is a RequirementFailure.
  const PrefetchItem& GetItem(std::size_t i) const;
  void Clear() noexcept;

  std::size_t Count() const noexcept { return items_.size(); }
  std::uint32_t NumberedCount() const noexcept { return numbered_; }

private:
  // A deque keeps its elements in place as it grows.
  std::deque<PrefetchItem> items_;
  std::uint32_t numbered_ = 0;
};

// True without a set; else whether the text, whitespace trimmed, is in the
// set (exact bytes).
bool IsAllowed(const std::set<std::string>* allowed, UTF8Ref text);
