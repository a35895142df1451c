#include "Shared/Portable/Actions/ActionShellParser.h"

#include "Shared/Portable/Actions/ActionWordSplitter.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Ascii/TextOperations.h"

#include <string_view>

namespace {

struct CommandRow {
  std::string_view word;
  ActionCommand command;
  ActionClientVersion version;
};

using C = ActionCommand;
constexpr ActionClientVersion Any{};
constexpr ActionClientVersion V6{{6, 0, 0, 0}};
constexpr ActionClientVersion V7Prefetch{{7, 2, 1, 72}};
constexpr ActionClientVersion V7Folder{{7, 2, 1, 410}};
constexpr ActionClientVersion V8Log{{8, 2, 474, 0}};
constexpr ActionClientVersion V95{{9, 5, 5, 0}};

// Searched in this order, and a line need only begin with a word: every word
// stands before the shorter words it begins with ("regset64" before "regset").
constexpr CommandRow CommandTable[] = {
    {"delete", C::Delete, Any},
    {"copy", C::Copy, Any},
    {"move", C::Move, Any},
    {"folder create", C::FolderCreate, V7Folder},
    {"folder delete", C::FolderDelete, V7Folder},
    {"regset64", C::RegSet64, V6},
    {"regdelete64", C::RegDelete64, V6},
    {"script64", C::Script64, V6},
    {"regset", C::RegSet, Any},
    {"regdelete", C::RegDelete, Any},
    {"remedo delete", C::RemedoDelete, Any},
    {"pause while", C::PauseWhile, Any},
    {"enable gathering", C::EnableGathering, Any},
    {"remedo close", C::RemedoClose, Any},
    {"remedo restore", C::RemedoRestore, Any},
    {"browse to", C::BrowseTo, Any},
    {"dos", C::Dos, Any},
    {"runhidden", C::RunHidden, V6},
    {"waithidden", C::WaitHidden, V6},
    {"rundetached", C::RunDetached, Any},
    {"waitdetached", C::WaitDetached, Any},
    {"run", C::Run, Any},
    {"wait", C::Wait, Any},
    {"override", C::Override, {{8, 2, 531, 0}}},
    {"script", C::Script, Any},
    {"open", C::Open, Any},
    {"download now as", C::DownloadNowAs, V6},
    {"download as", C::DownloadAs, V6},
    {"download", C::Download, Any},
    {"appendfile", C::AppendFile, Any},
    {"unsubscribe", C::Unsubscribe, Any},
    {"//", C::Comment, Any},
    {"site force evaluation", C::SiteForceEvaluation, Any},
    {"site gather schedule publisher", C::SiteGatherSchedulePublisher, Any},
    {"site gather schedule manual", C::SiteGatherScheduleManual, Any},
    {"site gather schedule disable", C::SiteGatherScheduleDisable, Any},
    {"site gather schedule seconds", C::SiteGatherScheduleSeconds, Any},
    {"continue if", C::ContinueIf, Any},
    {"set clock", C::SetClock, Any},
    {"restart", C::Restart, Any},
    {"shutdown", C::Shutdown, Any},
    {"action lock until", C::ActionLockUntil, Any},
    {"action lock indefinite", C::ActionLockIndefinite, Any},
    {"action log command", C::ActionLogCommand, V8Log},
    {"action log all", C::ActionLogAll, V8Log},
    {"action unlock", C::ActionUnlock, Any},
    {"action requires restart", C::ActionRequiresRestart, Any},
    {"action may require restart", C::ActionMayRequireRestart, Any},
    {"action requires login", C::ActionRequiresLogin, Any},
    {"action parameter query", C::ActionParameterQuery, Any},
    {"setting delete", C::SettingDelete, Any},
    {"setting", C::Setting, Any},
    {"administrator add", C::AdministratorAdd, Any},
    {"administrator delete", C::AdministratorDelete, Any},
    {"administrative rights enable", C::AdministrativeRightsEnable, Any},
    {"administrative rights disable", C::AdministrativeRightsDisable, Any},
    {"subscribe", C::Subscribe, Any},
    {"relay select", C::RelaySelect, Any},
    {"archive now", C::ArchiveNow, Any},
    {"extract", C::Extract, Any},
    {"utility", C::Utility, V6},
    {"if", C::If, V6},
    {"elseif", C::ElseIf, V6},
    {"else", C::Else, V6},
    {"endif", C::EndIf, V6},
    {"parameter", C::Parameter, V6},
    {"createfile until", C::CreateFileUntil, V6},
    {"prefetch", C::Prefetch, V6},
    {"custom site subscribe", C::CustomSiteSubscribe, V6},
    {"custom site unsubscribe", C::CustomSiteUnsubscribe, V6},
    {"action uses wow64 redirection", C::ActionUsesWow64Redirection, V6},
    {"action launch preference low-priority", C::ActionLaunchPreferenceLowPriority, V6},
    {"action launch preference normal-priority", C::ActionLaunchPreferenceNormalPriority, V6},
    {"action uses file encoding", C::ActionUsesFileEncoding, V95},
    {"notify client", C::NotifyClient, {{6, 0, 14, 0}}},
    {"client restart", C::ClientRestart, {{8, 2, 30000, 0}}},
    {"begin prefetch block", C::BeginPrefetchBlock, V7Prefetch},
    {"add nohash prefetch item", C::AddNohashPrefetchItem, V7Prefetch},
    {"add prefetch item", C::AddPrefetchItem, V7Prefetch},
    {"collect prefetch items", C::CollectPrefetchItems, V7Prefetch},
    {"execute prefetch plug-in", C::ExecutePrefetchPlugIn, V7Prefetch},
    {"end prefetch block", C::EndPrefetchBlock, V7Prefetch},
    {"exit", C::Exit, {{8, 0, 0, 0}}},
    {"quarantine", C::Quarantine, V95},
    {"reset a2a agent", C::ResetA2AAgent, V95},
    {"agent interface", C::AgentInterface, V95},
    {"binary name delete", C::BinaryNameDelete, V95},
    {"binary name copy", C::BinaryNameCopy, V95},
    {"binary name move", C::BinaryNameMove, V95},
    {"binary name folder create", C::BinaryNameFolderCreate, V95},
    {"binary name folder delete", C::BinaryNameFolderDelete, V95},
};

UTF8Ref RefOf(std::string_view word) noexcept { return UTF8Ref(word.data(), word.data() + word.size()); }

const CommandRow* FindRowStartingText(UTF8Ref text) noexcept {
  for (const CommandRow& row : CommandTable) {
    if (text.Length() >= row.word.size() &&
        EqualsIgnoringCase(UTF8Ref(text.begin, text.begin + row.word.size()), RefOf(row.word))) {
      return &row;
    }
  }
  return nullptr;
}

const CommandRow* FindRowOfWord(UTF8Ref word) noexcept {
  for (const CommandRow& row : CommandTable) {
    if (EqualsIgnoringCase(word, RefOf(row.word))) return &row;
  }
  return nullptr;
}

const char* EndOfLine(UTF8Ref text) noexcept {
  const char* p = text.begin;
  const char* const end = text.begin + text.Length();
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// Takes one body line off the text; CR LF and LF CR each end a line as one break.
UTF8Ref TakeBodyLine(UTF8Ref& text) noexcept {
  const char* const end = text.begin + text.Length();
  const char* const lineEnd = EndOfLine(text);
  const char* next = lineEnd;
  if (next < end) {
    const char first = *next++;
    if (next < end && (*next == '\r' || *next == '\n') && *next != first) ++next;
  }
  const UTF8Ref line(text.begin, lineEnd);
  text = UTF8Ref(next, end);
  return line;
}

bool Contains(UTF8Ref text, UTF8Ref part) noexcept { return text.View().find(part.View()) != std::string_view::npos; }

}  // namespace

bool ActionShellParser::EvaluateCondition(UTF8Ref) { return true; }

void ActionShellParser::Reset() {
  lineNumber_ = 0;
  command_ = ActionCommand::None;
  commandWord_ = UTF8Ref();
  argument_.Assign(UTF8Ref());
  minimumClientVersion_ = ActionClientVersion{};
  ifStack_.clear();
  prefetchBlockSeen_ = false;
  insidePrefetchBlock_ = false;
  nonCommentSeen_ = false;
  restartSeen_ = false;
  shutdownSeen_ = false;
  actionLockSeen_ = false;
}

bool ActionShellParser::ParseLine(UTF8Ref& remaining) {
  command_ = ActionCommand::None;
  commandWord_ = UTF8Ref();
  // Whitespace left before the first command (or after a skipped body) is no
  // line of its own, so text of only blank lines holds no command.
  remaining = TrimLeadingWhitespace(remaining);
  if (remaining.Empty()) return false;
  ++lineNumber_;

  const char* const end = remaining.begin + remaining.Length();
  const char* const lineEnd = EndOfLine(remaining);
  const char* const nextLine = lineEnd < end ? lineEnd + 1 : end;
  const CommandRow* row = FindRowStartingText(remaining);
  if (row == nullptr) {
    argument_.Assign(UTF8Ref(remaining.begin, lineEnd));
    remaining = UTF8Ref(nextLine, end);
    throw UnknownCommand(lineNumber_);
  }

  const char* argumentBegin = remaining.begin + row->word.size();
  if (argumentBegin < lineEnd && *argumentBegin == ' ') ++argumentBegin;
  argument_.Assign(UTF8Ref(argumentBegin, lineEnd));
  command_ = row->command;
  commandWord_ = RefOf(row->word);
  if (minimumClientVersion_ < row->version) minimumClientVersion_ = row->version;

  if (row->command == ActionCommand::CreateFileUntil) {
    // The body starts on the very next line, blank lines included.
    const char* bodyBegin = nextLine;
    if (lineEnd < end && *lineEnd == '\r' && bodyBegin < end && *bodyBegin == '\n') ++bodyBegin;
    remaining = UTF8Ref(bodyBegin, end);
  } else {
    remaining = TrimLeadingWhitespace(UTF8Ref(nextLine, end));
  }
  return true;
}

bool ActionShellParser::HasRelevanceSubstitution() const {
  const UTF8Ref text = argument_.Ref();
  const std::size_t n = text.Length();
  bool found = false;
  std::size_t i = 0;
  while (i + 1 < n) {
    if (text.begin[i] != '{') {
      ++i;
      continue;
    }
    if (text.begin[i + 1] == '{') {
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    for (;;) {
      if (j >= n) throw RelevanceSubstitutionSyntaxError(lineNumber_);
      if (text.begin[j] == '}') {
        if (j + 1 < n && text.begin[j + 1] == '}') {
          j += 2;
          continue;
        }
        break;
      }
      ++j;
    }
    found = true;
    i = j + 1;
  }
  return found;
}

void ActionShellParser::PushIf(bool assumeConditionsTrue) {
  const bool active = BranchActive() && (assumeConditionsTrue || EvaluateCondition(argument_.Ref()));
  ifStack_.push_back(Branch{active, active, false});
}

bool ActionShellParser::CheckStatement(UTF8Ref& remaining, std::uint32_t& bodyLines, bool& isServerDownload,
                                       bool& isPrefetchItemWithSubstitution, bool assumeConditionsTrue) {
  isServerDownload = false;
  isPrefetchItemWithSubstitution = false;
  const bool nonCommentBefore = nonCommentSeen_;
  if (command_ != ActionCommand::Comment) nonCommentSeen_ = true;

  switch (command_) {
    case ActionCommand::Download: {
      if (insidePrefetchBlock_) throw InvalidInsidePrefetchBlock(lineNumber_);
      // "download now" fetches on the client itself; every other form goes
      // through the server.
      isServerDownload = true;
      UTF8Ref words = argument_.Ref();
      for (UTF8Ref word = NextActionWord(words, false); !word.Empty(); word = NextActionWord(words, false)) {
        if (*word.begin == 'n') {
          isServerDownload = false;
          break;
        }
      }
      if (isServerDownload) {
        if (prefetchBlockSeen_) throw InvalidOutsidePrefetchBlock(lineNumber_);
        if (HasRelevanceSubstitution()) throw RelevanceSubstitutionNotAllowed(lineNumber_);
      }
      break;
    }
    case ActionCommand::DownloadAs:
      if (insidePrefetchBlock_) throw InvalidInsidePrefetchBlock(lineNumber_);
      if (prefetchBlockSeen_) throw InvalidOutsidePrefetchBlock(lineNumber_);
      if (HasRelevanceSubstitution()) throw RelevanceSubstitutionNotAllowed(lineNumber_);
      isServerDownload = true;
      break;
    case ActionCommand::Prefetch:
      if (insidePrefetchBlock_) throw InvalidInsidePrefetchBlock(lineNumber_);
      if (prefetchBlockSeen_) throw InvalidOutsidePrefetchBlock(lineNumber_);
      isServerDownload = true;
      break;
    case ActionCommand::BeginPrefetchBlock:
      if (prefetchBlockSeen_) throw MultiplePrefetchBlocks(lineNumber_);
      if (nonCommentBefore) throw InvalidPrefetchBlockLocation(lineNumber_);
      prefetchBlockSeen_ = true;
      insidePrefetchBlock_ = true;
      break;
    case ActionCommand::AddNohashPrefetchItem:
      if (!insidePrefetchBlock_) throw InvalidOutsidePrefetchBlock(lineNumber_);
      if (HasRelevanceSubstitution()) throw RelevanceSubstitutionNotAllowed(lineNumber_);
      isServerDownload = true;
      break;
    case ActionCommand::AddPrefetchItem:
      if (!insidePrefetchBlock_) throw InvalidOutsidePrefetchBlock(lineNumber_);
      (HasRelevanceSubstitution() ? isPrefetchItemWithSubstitution : isServerDownload) = true;
      break;
    case ActionCommand::CollectPrefetchItems:
    case ActionCommand::ExecutePrefetchPlugIn:
      if (!insidePrefetchBlock_) throw InvalidOutsidePrefetchBlock(lineNumber_);
      break;
    case ActionCommand::EndPrefetchBlock:
      if (!insidePrefetchBlock_) throw MissingBeginPrefetchBlock(lineNumber_);
      insidePrefetchBlock_ = false;
      break;
    case ActionCommand::Restart:
    case ActionCommand::Shutdown:
      if (insidePrefetchBlock_) throw InvalidInsidePrefetchBlock(lineNumber_);
      (command_ == ActionCommand::Restart ? restartSeen_ : shutdownSeen_) = true;
      break;
    case ActionCommand::ActionLockIndefinite:
    case ActionCommand::ActionUnlock:
    case ActionCommand::ActionLockUntil:
      if (insidePrefetchBlock_) throw InvalidInsidePrefetchBlock(lineNumber_);
      actionLockSeen_ = true;
      break;
    case ActionCommand::Comment:
    case ActionCommand::Parameter:
    case ActionCommand::ActionParameterQuery:
      break;
    case ActionCommand::If:
      PushIf(assumeConditionsTrue);
      return true;
    case ActionCommand::ElseIf: {
      if (ifStack_.empty()) throw ElseifWithoutIf(lineNumber_);
      if (ifStack_.back().elseSeen) throw ElseifAfterElse(lineNumber_);
      const Branch chain = ifStack_.back();
      ifStack_.pop_back();
      if (chain.taken) {
        ifStack_.push_back(Branch{false, true, false});
      } else {
        PushIf(assumeConditionsTrue);
      }
      return true;
    }
    case ActionCommand::Else: {
      if (ifStack_.empty()) throw ElseWithoutIf(lineNumber_);
      if (ifStack_.back().elseSeen) throw ElseAfterElse(lineNumber_);
      const Branch chain = ifStack_.back();
      ifStack_.pop_back();
      ifStack_.push_back(Branch{!chain.taken && BranchActive(), true, true});
      return true;
    }
    case ActionCommand::EndIf:
      if (ifStack_.empty()) throw EndifWithoutIf(lineNumber_);
      ifStack_.pop_back();
      return true;
    default:
      if (insidePrefetchBlock_) throw InvalidInsidePrefetchBlock(lineNumber_);
      break;
  }

  if (BranchActive()) return false;
  if (command_ == ActionCommand::CreateFileUntil) SkipCreateFileBody(remaining, bodyLines);
  if (command_ == ActionCommand::Override) SkipOverrideBody(remaining, bodyLines);
  return true;
}

void ActionShellParser::SkipCreateFileBody(UTF8Ref& remaining, std::uint32_t& bodyLines) {
  UTF8Ref words = argument_.Ref();
  const UTF8Ref delimiter = NextActionWord(words, true);
  if (delimiter.Empty()) throw MissingCreateFileDelimiter(lineNumber_);
  while (!remaining.Empty()) {
    const UTF8Ref line = TakeBodyLine(remaining);
    ++lineNumber_;
    ++bodyLines;
    if (Contains(line, delimiter)) return;
  }
  throw MissingCreateFileEndDelimiter(lineNumber_);
}

void ActionShellParser::SkipOverrideBody(UTF8Ref& remaining, std::uint32_t& bodyLines) {
  UTF8Ref words = argument_.Ref();
  const UTF8Ref overridden = NextActionWord(words, true);
  if (overridden.Empty()) throw MissingOverrideDelimiter(lineNumber_);
  const CommandRow* row = FindRowOfWord(overridden);
  if (row == nullptr || (row->command != ActionCommand::Run && row->command != ActionCommand::Wait)) {
    throw UnknownOverrideCommand(lineNumber_);
  }
  const std::size_t length = overridden.Length();
  while (!remaining.Empty()) {
    const UTF8Ref line = TrimWhitespace(TakeBodyLine(remaining));
    ++lineNumber_;
    ++bodyLines;
    if (line.Length() > length && EqualsIgnoringCase(UTF8Ref(line.begin, line.begin + length), overridden) &&
        WhitespaceSet().Contains(static_cast<unsigned char>(line.begin[length]))) {
      return;
    }
  }
  throw MissingOverrideCommandTerminator(lineNumber_);
}

std::uint32_t CountActionLines(UTF8Ref script) {
  ActionShellParser parser;
  std::uint32_t bodyLines = 0;
  while (parser.ParseLine(script)) {
    if (parser.Command() == ActionCommand::CreateFileUntil) parser.SkipCreateFileBody(script, bodyLines);
    if (parser.Command() == ActionCommand::Override) parser.SkipOverrideBody(script, bodyLines);
  }
  return parser.LineNumber();
}
