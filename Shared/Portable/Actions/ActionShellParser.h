// Syntax check of an action script: one command per line, recognised by the
// longest command word the line begins with. ParseLine reads one command and
// CheckStatement applies the nesting, prefetch-block and substitution rules to
// it; the caller must skip the bodies of "createfile until" and "override"
// (SkipCreateFileBody, SkipOverrideBody) when CheckStatement leaves the command
// to it. Every broken rule raises an ActionSyntaxError with the line number.
#pragma once

#include "Shared/Portable/Actions/ActionSyntaxError.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

// The lowest client version that understands a command; compared component by
// component from the first.
struct ActionClientVersion {
  std::array<std::int32_t, 4> components{};

  bool IsZero() const noexcept { return components == std::array<std::int32_t, 4>{}; }
  friend auto operator<=>(const ActionClientVersion&, const ActionClientVersion&) = default;
};

// The command numbers; clients know the commands by these numbers.
enum class ActionCommand : std::uint16_t {
  None = 0,  // no line read, or the line was not recognised
  Delete = 1,
  Copy = 2,
  Move = 3,
  RegSet = 4,
  RegDelete = 5,
  RemedoDelete = 6,
  EnableGathering = 7,
  PauseWhile = 8,
  RemedoClose = 9,
  RemedoRestore = 10,
  BrowseTo = 11,
  Dos = 12,
  Run = 13,
  Wait = 14,
  Script = 15,
  Open = 16,
  Download = 17,
  AppendFile = 18,
  Unsubscribe = 19,
  SiteForceEvaluation = 20,
  SiteGatherSchedulePublisher = 21,
  SiteGatherScheduleManual = 22,
  SiteGatherScheduleDisable = 23,
  SiteGatherScheduleSeconds = 24,
  ContinueIf = 25,
  Comment = 26,
  SetClock = 27,
  Restart = 28,
  Shutdown = 29,
  ActionLockIndefinite = 30,
  ActionUnlock = 31,
  ActionLockUntil = 32,
  ActionRequiresRestart = 33,
  ActionMayRequireRestart = 34,
  ActionRequiresLogin = 35,
  ActionParameterQuery = 36,
  Setting = 37,
  SettingDelete = 38,
  AdministratorAdd = 39,
  AdministratorDelete = 40,
  AdministrativeRightsEnable = 41,
  AdministrativeRightsDisable = 42,
  RunDetached = 43,
  WaitDetached = 44,
  RelaySelect = 45,
  ArchiveNow = 46,
  Extract = 47,
  Utility = 48,
  DownloadAs = 49,
  DownloadNowAs = 50,
  If = 51,
  ElseIf = 52,
  Else = 53,
  EndIf = 54,
  Parameter = 55,
  CreateFileUntil = 56,
  Prefetch = 57,
  CustomSiteSubscribe = 58,
  CustomSiteUnsubscribe = 59,
  RunHidden = 60,
  WaitHidden = 61,
  ActionUsesWow64Redirection = 62,
  RegSet64 = 63,
  RegDelete64 = 64,
  Script64 = 65,
  ActionLaunchPreferenceLowPriority = 66,
  ActionLaunchPreferenceNormalPriority = 67,
  NotifyClient = 68,
  BeginPrefetchBlock = 69,
  AddNohashPrefetchItem = 70,
  AddPrefetchItem = 71,
  EndPrefetchBlock = 72,
  CollectPrefetchItems = 73,
  ExecutePrefetchPlugIn = 74,
  Exit = 75,
  FolderCreate = 76,
  FolderDelete = 77,
  Override = 78,
  ActionLogCommand = 79,
  ActionLogAll = 80,
  ClientRestart = 82,
  ActionUsesFileEncoding = 83,
  Quarantine = 84,
  AgentInterface = 85,
  ResetA2AAgent = 86,
  BinaryNameDelete = 87,
  BinaryNameCopy = 88,
  BinaryNameMove = 89,
  BinaryNameFolderCreate = 90,
  BinaryNameFolderDelete = 91,
  Subscribe = 92,
};

class ActionShellParser {
public:
  ActionShellParser() = default;
  virtual ~ActionShellParser() = default;
  ActionShellParser(const ActionShellParser&) = delete;
  ActionShellParser& operator=(const ActionShellParser&) = delete;

  // Whether the condition of an "if" or "elseif" holds. No relevance is
  // evaluated here: every condition holds unless a derived parser decides.
  virtual bool EvaluateCondition(UTF8Ref condition);
  // Back to the state of a new parser, ready for another script.
  virtual void Reset();

  // Reads the next command from `remaining` and advances it past the command's
  // line and any blank lines after it ("createfile until": to the start of the
  // next line exactly). False when `remaining` is empty. An unrecognised line
  // raises UnknownCommand after `remaining` has moved past it.
  bool ParseLine(UTF8Ref& remaining);

  // Applies the script's rules to the command just read. True when the
  // statement was consumed here (if/elseif/else/endif, or a command in a branch
  // that does not run, whose body is then skipped too); false when the caller is
  // to process it. `bodyLines` counts the body lines skipped. With
  // assumeConditionsTrue, every condition holds without EvaluateCondition.
  bool CheckStatement(UTF8Ref& remaining, std::uint32_t& bodyLines, bool& isServerDownload,
                      bool& isPrefetchItemWithSubstitution, bool assumeConditionsTrue);

  // Consume the lines owned by the current "createfile until" or "override"
  // command; each adds 1 to the line number and to `bodyLines`.
  void SkipCreateFileBody(UTF8Ref& remaining, std::uint32_t& bodyLines);
  void SkipOverrideBody(UTF8Ref& remaining, std::uint32_t& bodyLines);

  // Whether the argument holds a relevance substitution ("{...}"; doubled
  // braces are literal). An unclosed one raises RelevanceSubstitutionSyntaxError.
  bool HasRelevanceSubstitution() const;

  // Command lines and body lines read so far: the number reported in errors.
  std::uint32_t LineNumber() const noexcept { return lineNumber_; }
  ActionCommand Command() const noexcept { return command_; }
  // The command word as the command table has it; empty when none was recognised.
  UTF8Ref CommandWord() const noexcept { return commandWord_; }
  // The rest of the line after the command word and one space; the whole line
  // for an unrecognised command.
  UTF8Ref Argument() const noexcept { return argument_.Ref(); }
  // The highest version any command read so far needs.
  const ActionClientVersion& MinimumClientVersion() const noexcept { return minimumClientVersion_; }
  // Whether commands at the current point of the if-chains run.
  bool BranchActive() const noexcept { return ifStack_.empty() || ifStack_.back().active; }

  bool PrefetchBlockSeen() const noexcept { return prefetchBlockSeen_; }
  bool InsidePrefetchBlock() const noexcept { return insidePrefetchBlock_; }
  bool RestartSeen() const noexcept { return restartSeen_; }
  bool ShutdownSeen() const noexcept { return shutdownSeen_; }
  bool ActionLockSeen() const noexcept { return actionLockSeen_; }

private:
  struct Branch {
    bool active;  // commands in this branch run
    bool taken;   // some branch of this chain has run
    bool elseSeen;
  };

  void PushIf(bool assumeConditionsTrue);

  // Counts past 65,535: a long script reports its real line numbers.
  std::uint32_t lineNumber_ = 0;
  ActionCommand command_ = ActionCommand::None;
  UTF8Ref commandWord_;
  AutoUString<UTF8> argument_;
  ActionClientVersion minimumClientVersion_;
  std::vector<Branch> ifStack_;
  bool prefetchBlockSeen_ = false;
  bool insidePrefetchBlock_ = false;
  bool nonCommentSeen_ = false;
  bool restartSeen_ = false;
  bool shutdownSeen_ = false;
  bool actionLockSeen_ = false;
};

// The number of lines of a script that a client can report: command lines and
// the body lines of "createfile until" and "override", blank lines between
// commands left out. An unrecognised command raises UnknownCommand.
std::uint32_t CountActionLines(UTF8Ref script);
