#include "Shared/Portable/Actions/MirrorDownloadActionParser.h"

#include "Shared/Portable/Actions/ActionWordSplitter.h"
#include "Shared/Portable/Actions/DownloadList.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Files/FileName.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <string_view>

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
  return text.size() >= prefix.size() && EqualsIgnoringCase(UTF8Ref(text.substr(0, prefix.size())), UTF8Ref(prefix));
}

bool IsDecimalUnsigned64(std::string_view text) noexcept {
  std::uint64_t value = 0;
  return TryParseUnsigned64(UTF8Ref(text), value) == ParseStatus::Parsed;
}

bool IsHexDigits(std::string_view text) noexcept {
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// Calls `pair(key, value)` for each "key=value" of the item; blanks may stand
// around "=". A key without "=" raises ArgumentUnrecognized.
template <class PairFunction>
void ForEachPair(std::string_view item, std::uint32_t lineNumber, PairFunction pair) {
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < item.size() && IsBlank(item[i])) ++i;
  };
  for (skipBlanks(); i < item.size(); skipBlanks()) {
    const std::size_t keyBegin = i;
    while (i < item.size() && !IsBlank(item[i]) && item[i] != '=') ++i;
    const std::string_view key = item.substr(keyBegin, i - keyBegin);
    skipBlanks();
    if (i >= item.size() || item[i] != '=') throw ArgumentUnrecognized(lineNumber);
    ++i;
    skipBlanks();
    const std::size_t valueBegin = i;
    while (i < item.size() && !IsBlank(item[i])) ++i;
    pair(key, item.substr(valueBegin, i - valueBegin));
  }
}

}  // namespace

MirrorDownloadActionParser::MirrorDownloadActionParser()
    : allowedAlgorithms_(HashAlgorithmSettings::Instance().DownloadAlgorithms()) {}

bool MirrorDownloadActionParser::ParseDownloads(UTF8Ref script, DownloadList& list, ActionClientVersion& minimumVersion,
                                                bool& downloads, const std::set<std::string>* toleratedWords,
                                                bool preferFirstAlgorithm) {
  Reset();
  list.Clear();
  minimumVersion = ActionClientVersion{};
  downloads = false;
  preferFirstAlgorithm_ = preferFirstAlgorithm;
  pending_ = PendingDownload{};
  try {
    ParseScript(script, list, downloads, toleratedWords);
    minimumVersion = MinimumClientVersion();
    FinishDownload(list);
  } catch (const ActionSyntaxError&) {
    throw;
  } catch (const IllegalFileName&) {
    throw ActionSyntaxIllegalFileNameError(LineNumber());
  } catch (const std::exception&) {
    throw ActionSyntaxError(LineNumber());
  }
  list.MarkComplete();
  return list.Count() != 0;
}

void MirrorDownloadActionParser::ParseScript(UTF8Ref script, DownloadList& list, bool& downloads,
                                             const std::set<std::string>* toleratedWords) {
  UTF8Ref remaining = script;
  std::uint32_t bodyLines = 0;
  bool isServerDownload = false;
  bool isPrefetchItemWithSubstitution = false;
  for (;;) {
    try {
      if (!ParseLine(remaining)) return;
    } catch (const UnknownCommand&) {
      if (!IsToleratedUnknownCommand(toleratedWords, Argument())) throw;
      // Still subject to the prefetch-block rules as a command of no kind.
      CheckStatement(remaining, bodyLines, isServerDownload, isPrefetchItemWithSubstitution, true);
      continue;
    }
    const bool consumed =
        CheckStatement(remaining, bodyLines, isServerDownload, isPrefetchItemWithSubstitution, true);
    if (isServerDownload) {
      downloads = true;
      FinishDownload(list);
      StartDownload(list);
    } else if (isPrefetchItemWithSubstitution) {
      downloads = true;
    } else if (Command() == ActionCommand::ContinueIf && (pending_.hashExpected || pending_.sizeExpected)) {
      ReadContinueIf();
    } else if (!consumed) {
      if (Command() == ActionCommand::CreateFileUntil) SkipCreateFileBody(remaining, bodyLines);
      if (Command() == ActionCommand::Override) SkipOverrideBody(remaining, bodyLines);
    }
  }
}

void MirrorDownloadActionParser::StartDownload(DownloadList& list) {
  pending_ = PendingDownload{};
  pending_.active = BranchActive();
  pending_.hashExpected = true;
  pending_.sizeExpected = true;
  switch (Command()) {
    case ActionCommand::Download:
      ReadDownload();
      break;
    case ActionCommand::DownloadAs:
      ReadDownloadAs();
      break;
    case ActionCommand::Prefetch:
      ReadPrefetch(list);
      break;
    case ActionCommand::AddNohashPrefetchItem:
      AddNohashPrefetchItem(Argument(), list, pending_.active);
      break;
    case ActionCommand::AddPrefetchItem:
      AddPrefetchItem(Argument(), list, pending_.active);
      break;
    default:
      break;
  }
}

void MirrorDownloadActionParser::FinishDownload(DownloadList& list) {
  if (pending_.url.empty()) return;
  ValidateDownloadName(UTF8Ref(pending_.name));
  ValidateSizeArgument(UTF8Ref(pending_.size));
  ValidateHashArgument(UTF8Ref(pending_.hash));
  list.AddRequest(UTF8Ref(pending_.url), UTF8Ref(pending_.size), UTF8Ref(pending_.hash), UTF8Ref(pending_.name),
                  pending_.active);
  pending_.url.clear();
}

void MirrorDownloadActionParser::ReadDownload() {
  UTF8Ref words = Argument();
  UTF8Ref word = NextActionWord(words, false);
  while (word.View() == "save" || word.View() == "open") word = NextActionWord(words, false);
  pending_.url = word.ToStdString();
}

void MirrorDownloadActionParser::ReadDownloadAs() {
  UTF8Ref words = Argument();
  pending_.name = NextActionWord(words, false).ToStdString();
  pending_.url = NextActionWord(words, false).ToStdString();
}

void MirrorDownloadActionParser::AcceptPrefetchHash(UTF8Ref word) {
  if (!allowedAlgorithms_.PreferHash(word, preferFirstAlgorithm_, pending_.chosenAlgorithm)) return;
  pending_.hash = LowerCasedCopy(word.View());
  ValidateHashValue(UTF8Ref(pending_.hash), LineNumber());
}

void MirrorDownloadActionParser::ReadPrefetch(DownloadList& list) {
  if (preferFirstAlgorithm_) pending_.chosenAlgorithm = HashAlgorithmList::NotFound;
  pending_.hash.clear();
  UTF8Ref words = Argument();
  pending_.name = NextActionWord(words, false).ToStdString();
  UTF8Ref word = NextActionWord(words, false);
  if (StartsWithIgnoringCase(word.View(), "sha1:")) {
    AcceptPrefetchHash(word);
    word = NextActionWord(words, false);
  }
  pending_.size = word.ToStdString();
  pending_.url = NextActionWord(words, false).ToStdString();
  for (word = NextActionWord(words, false); !word.Empty(); word = NextActionWord(words, false))
    AcceptPrefetchHash(word);

  if (pending_.name.empty() || pending_.hash.empty() || pending_.size.empty() || pending_.url.empty())
    throw PrefetchCommandSyntaxError(LineNumber());
  ValidateDownloadName(UTF8Ref(pending_.name));
  ValidateSizeArgument(UTF8Ref(pending_.size));
  list.AddRequest(UTF8Ref(pending_.url), UTF8Ref(pending_.size), UTF8Ref(pending_.hash), UTF8Ref(pending_.name),
                  pending_.active);
  pending_.url.clear();
}

void MirrorDownloadActionParser::ReadContinueIf() {
  enum class Clause { None, Hash, Size };
  Clause clause = Clause::None;
  bool valueNext = false;
  UTF8Ref words = Argument();
  while (pending_.hashExpected || pending_.sizeExpected) {
    std::string_view word = NextActionWord(words, false).View();
    if (word.empty()) return;
    if (valueNext) {
      while (!word.empty() && (word.back() == ')' || word.back() == '}')) word.remove_suffix(1);
      if (clause == Clause::Hash) {
        pending_.hash = "sha1:" + std::string(word);
        ValidateHashValue(UTF8Ref(pending_.hash), LineNumber());
        pending_.hashExpected = false;
      } else {
        pending_.size = "size:" + std::string(word);
        pending_.sizeExpected = false;
      }
      clause = Clause::None;
      valueNext = false;
      continue;
    }
    while (!word.empty() && (word.front() == '{' || word.front() == '(')) word.remove_prefix(1);
    if (EqualsIgnoringCase(UTF8Ref(word), UTF8Ref("sha1"))) {
      clause = Clause::Hash;
    } else if (EqualsIgnoringCase(UTF8Ref(word), UTF8Ref("size"))) {
      clause = Clause::Size;
    } else if (clause != Clause::None && (word == "=" || EqualsIgnoringCase(UTF8Ref(word), UTF8Ref("is")) ||
                                          EqualsIgnoringCase(UTF8Ref(word), UTF8Ref("equals")))) {
      valueNext = true;
    }
  }
}

void MirrorDownloadActionParser::ValidateDownloadName(UTF8Ref name) const {
  const std::string_view text = name.View();
  if (text.empty()) return;
  bool valid = text.front() != '.';
  for (const char c : text)
    valid = valid && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.');
  if (!valid) throw DownloadNameError(LineNumber());
}

void MirrorDownloadActionParser::ValidateSizeArgument(UTF8Ref size) const {
  std::string_view text = size.View();
  if (text.empty()) return;
  if (text.substr(0, 5) == "size:") text.remove_prefix(5);
  if (text != "null" && !IsDecimalUnsigned64(text)) throw PrefetchCommandSyntaxError(LineNumber());
}

void MirrorDownloadActionParser::ValidateHashArgument(UTF8Ref hash) const {
  std::size_t chosen = HashAlgorithmList::NotFound;
  if (allowedAlgorithms_.PreferHash(hash, true, chosen)) return;
  if (EqualsIgnoringCase(hash, UTF8Ref("sha1:null"))) return;
  throw PrefetchCommandSyntaxError(LineNumber());
}

void MirrorDownloadActionParser::ValidateHashValue(UTF8Ref hash, std::uint32_t lineNumber) {
  const std::string_view text = hash.View();
  if (StartsWithIgnoringCase(text, "sha1:")) {
    if (text.size() != 45 || !IsHexDigits(text.substr(5))) throw HashArgumentInvalid(lineNumber);
  } else if (StartsWithIgnoringCase(text, "sha256:")) {
    if (text.size() != 71 || !IsHexDigits(text.substr(7))) throw HashArgumentInvalid(lineNumber);
  }
}

void MirrorDownloadActionParser::AddPrefetchItem(UTF8Ref arguments, DownloadList& list, bool active) {
  std::string_view rest = TrimWhitespace(arguments).View();
  for (;;) {
    const std::size_t separator = rest.find(';');
    AddPairsItem(UTF8Ref(rest.substr(0, separator)), list, active);
    if (separator == std::string_view::npos) return;
    rest.remove_prefix(separator + 1);
  }
}

void MirrorDownloadActionParser::AddPairsItem(UTF8Ref item, DownloadList& list, bool active) {
  std::string_view name, size, url, algorithm, digest;
  std::size_t chosen = preferFirstAlgorithm_ ? HashAlgorithmList::NotFound : 0;
  ForEachPair(TrimTrailingWhitespace(item).View(), LineNumber(), [&](std::string_view key, std::string_view value) {
    if (EqualsIgnoringCase(UTF8Ref(key), UTF8Ref("name"))) {
      name = value;
    } else if (EqualsIgnoringCase(UTF8Ref(key), UTF8Ref("size"))) {
      size = value;
    } else if (EqualsIgnoringCase(UTF8Ref(key), UTF8Ref("url"))) {
      url = value;
    } else if (allowedAlgorithms_.PreferHash(UTF8Ref(key), preferFirstAlgorithm_, chosen)) {
      algorithm = key;
      digest = value;
    }
  });
  if (url.empty()) throw URLArgumentMissing(LineNumber());
  if (size.empty()) throw SizeArgumentMissing(LineNumber());
  if (algorithm.empty()) throw HashArgumentMissing(LineNumber());
  ValidateDownloadName(UTF8Ref(name));
  if (!IsDecimalUnsigned64(size)) throw PrefetchCommandSyntaxError(LineNumber());
  const std::string hash = LowerCasedCopy(algorithm) + ":" + std::string(digest);
  list.AddRequest(UTF8Ref(url), UTF8Ref(size), UTF8Ref(hash), UTF8Ref(name), active);
}

void MirrorDownloadActionParser::AddNohashPrefetchItem(UTF8Ref arguments, DownloadList& list, bool active) {
  std::string_view name, size, url;
  ForEachPair(TrimWhitespace(arguments).View(), LineNumber(), [&](std::string_view key, std::string_view value) {
    if (EqualsIgnoringCase(UTF8Ref(key), UTF8Ref("name"))) {
      name = value;
    } else if (EqualsIgnoringCase(UTF8Ref(key), UTF8Ref("size"))) {
      size = value;
    } else if (EqualsIgnoringCase(UTF8Ref(key), UTF8Ref("url"))) {
      url = value;
    } else if (HashAlgorithmFromMicalg(UTF8Ref(key)) != HashAlgorithms::None) {
      throw HashArgumentNotAllowed(LineNumber());
    } else {
      throw ArgumentUnrecognized(LineNumber());
    }
  });
  if (url.empty()) throw URLArgumentMissing(LineNumber());
  ValidateDownloadName(UTF8Ref(name));
  ValidateSizeArgument(UTF8Ref(size));
  list.AddRequest(UTF8Ref(url), UTF8Ref(size), UTF8Ref(""), UTF8Ref(name), active);
}
