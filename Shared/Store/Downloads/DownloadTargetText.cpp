#include "Shared/Store/Downloads/DownloadTargetText.h"

#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <set>
#include <utility>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Null = "null";

// Walks the items of a line. The position is always the end of the last
// value, so a key starts one byte (the comma) after it.
class ItemScanner {
public:
  explicit ItemScanner(std::string_view line) noexcept : line_(line) {}

  bool AtEnd() const noexcept { return position_ >= line_.size(); }

  // The next item; NotADownloadRequestTarget when no "=" follows.
  void Next(std::string_view& key, std::string_view& value) {
    const std::size_t equals = line_.find('=', position_);
    if (equals == std::string_view::npos) throw NotADownloadRequestTarget();
    const std::size_t keyStart = position_ == 0 ? 0 : position_ + 1;
    key = keyStart <= equals ? line_.substr(keyStart, equals - keyStart) : std::string_view();
    std::size_t end = line_.find(',', equals + 1);
    if (end == std::string_view::npos) end = line_.size();
    value = line_.substr(equals + 1, end - equals - 1);
    position_ = end;
  }
  std::string_view NextValue() {
    std::string_view key;
    std::string_view value;
    Next(key, value);
    return value;
  }

private:
  std::string_view line_;
  std::size_t position_ = 0;
};

class DigestList {
public:
  void Add(std::string_view key, std::string_view value) {
    if (value == Null) return;
    const UTF8Ref name(key);
    const int algorithm = HashAlgorithmFromMicalg(name);
    if (!algorithms_.insert(algorithm).second) throw DownloadRequestTargetHashAlgorithmsNotUnique();
    if (algorithm == HashAlgorithms::None) throw NotADownloadRequestTarget();
    const OpenSSLHashValue digest = OpenSSLHashValue::FromHex(UTF8Ref(value), algorithm);
    hashes_.push_back({std::string(digest.AlgorithmName().View()), digest.ToHexStdString()});
  }
  std::vector<DownloadHashItem> Take() { return std::move(hashes_); }

private:
  std::set<int> algorithms_;
  std::vector<DownloadHashItem> hashes_;
};

template <class T>
std::optional<T> Number(std::string_view value, T (*parse)(UTF8Ref)) {
  if (value == Null) return std::nullopt;
  return parse(UTF8Ref(value));
}

std::string DecimalOrNull(const std::optional<std::uint32_t>& value) {
  return value ? std::to_string(*value) : std::string(Null);
}

}  // namespace

DownloadRequestTarget ParseDownloadRequestTargetText(UTF8Ref line) {
  std::optional<std::uint32_t> actionID;
  std::optional<std::uint32_t> index;
  std::optional<std::uint64_t> size;
  std::optional<std::string> url;
  DigestList digests;
  try {
    ItemScanner items(line.View());
    actionID = Number<std::uint32_t>(items.NextValue(), ParseUnsigned32);
    index = Number<std::uint32_t>(items.NextValue(), ParseUnsigned32);
    std::string_view key;
    std::string_view value;
    items.Next(key, value);
    digests.Add(key, value);
    size = Number<std::uint64_t>(items.NextValue(), ParseUnsigned64);
    const std::string_view encodedURL = items.NextValue();
    if (encodedURL != Null) url = URLDecode(ConstData(encodedURL)).ToStdString();
    while (!items.AtEnd()) {
      items.Next(key, value);
      digests.Add(key, value);
    }
  } catch (const NotADownloadRequestTarget&) {
    throw;
  } catch (...) {
    throw NotADownloadRequestTarget();
  }
  return DownloadRequestTarget(actionID, index, digests.Take(), size, std::move(url));
}

DownloadTargetStatus::DownloadTargetStatus(const DownloadRequestTarget& target, std::int32_t state_)
    : actionID(target.actionID), downloadIndex(target.index), state(state_) {
  if (!target.hashes.empty()) hash = target.hashes.front();
}

std::string FormatDownloadTargetStatus(const DownloadTargetStatus& status) {
  std::string text = "aid=" + DecimalOrNull(status.actionID) + ",index=" + DecimalOrNull(status.downloadIndex) + ",";
  const bool hashGiven = status.hash && !status.hash->value.empty() &&
                         HashAlgorithmFromMicalg(UTF8Ref(status.hash->algorithm)) != HashAlgorithms::None;
  text += hashGiven ? status.hash->algorithm + "=" + status.hash->value : std::string("hash=null");
  text += ",status=";
  switch (status.state) {
    case DownloadTargetStatus::Available: text += "Available"; break;
    case DownloadTargetStatus::InProcess: text += "InProcess"; break;
    default: text += "Unknown"; break;
  }
  return text;
}
