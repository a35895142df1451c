#include "Shared/Portable/Actions/ActionShellParser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

UTF8Ref Ref(std::string_view text) { return UTF8Ref(text.data(), text.data() + text.size()); }

std::string VersionText(const ActionClientVersion& v) {
  const auto& c = v.components;
  return std::to_string(c[0]) + "." + std::to_string(c[1]) + "." + std::to_string(c[2]) + "." + std::to_string(c[3]);
}

// Conditions hold when their text is "true".
class LiteralConditionParser : public ActionShellParser {
public:
  bool EvaluateCondition(UTF8Ref condition) override { return condition.View() == "true"; }
};

// Runs a whole script as a caller of the parser does, and lists the arguments
// of the commands left to the caller.
std::vector<std::string> RunScript(ActionShellParser& parser, std::string_view script, bool assumeConditionsTrue) {
  std::vector<std::string> processed;
  UTF8Ref rest = Ref(script);
  std::uint32_t bodyLines = 0;
  bool serverDownload = false;
  bool substitutedItem = false;
  while (parser.ParseLine(rest)) {
    if (parser.CheckStatement(rest, bodyLines, serverDownload, substitutedItem, assumeConditionsTrue)) continue;
    processed.emplace_back(parser.Argument().View());
    if (parser.Command() == ActionCommand::CreateFileUntil) parser.SkipCreateFileBody(rest, bodyLines);
    if (parser.Command() == ActionCommand::Override) parser.SkipOverrideBody(rest, bodyLines);
  }
  return processed;
}

struct Failure {
  std::string className;  // empty when the script passed
  std::uint32_t line = 0;
  std::string message;
};

Failure RunForFailure(std::string_view script) {
  ActionShellParser parser;
  try {
    RunScript(parser, script, true);
  } catch (const ActionSyntaxError& e) {
    return {ClassNameTextOf(typeid(e)), e.LineNumber(), std::string(e.GetMessage().View())};
  }
  return {};
}

struct CommandCase {
  std::string_view line;
  ActionCommand command;
  std::string_view word;
  std::string_view argument;
};

TEST(ActionShellParserTest, RecognisesTheLongestCommandWordALineBeginsWith) {
  const CommandCase cases[] = {
      {"delete c:\\a.txt", ActionCommand::Delete, "delete", "c:\\a.txt"},
      {"regset64 \"[HKLM]\" \"a\"=1", ActionCommand::RegSet64, "regset64", "\"[HKLM]\" \"a\"=1"},
      {"RegSet \"[HKLM]\"", ActionCommand::RegSet, "regset", "\"[HKLM]\""},
      {"runhidden cmd", ActionCommand::RunHidden, "runhidden", "cmd"},
      {"rundetached cmd", ActionCommand::RunDetached, "rundetached", "cmd"},
      // No separator is needed after a word.
      {"runfoo bar", ActionCommand::Run, "run", "foo bar"},
      {"download now as a.exe http://x/a", ActionCommand::DownloadNowAs, "download now as", "a.exe http://x/a"},
      {"download as a.exe http://x/a", ActionCommand::DownloadAs, "download as", "a.exe http://x/a"},
      {"download http://x/a", ActionCommand::Download, "download", "http://x/a"},
      {"setting delete \"x\" on now for client", ActionCommand::SettingDelete, "setting delete",
       "\"x\" on now for client"},
      {"setting \"x\"=\"1\"", ActionCommand::Setting, "setting", "\"x\"=\"1\""},
      {"action lock until 2027", ActionCommand::ActionLockUntil, "action lock until", "2027"},
      {"elseif {true}", ActionCommand::ElseIf, "elseif", "{true}"},
      {"ELSE", ActionCommand::Else, "else", ""},
      {"endif", ActionCommand::EndIf, "endif", ""},
      {"add nohash prefetch item url=x", ActionCommand::AddNohashPrefetchItem, "add nohash prefetch item", "url=x"},
      {"binary name folder delete x", ActionCommand::BinaryNameFolderDelete, "binary name folder delete", "x"},
      {"subscribe", ActionCommand::Subscribe, "subscribe", ""},
      {"unsubscribe", ActionCommand::Unsubscribe, "unsubscribe", ""},
      {"//comment", ActionCommand::Comment, "//", "comment"},
      // Leading whitespace goes; only one space after the word does.
      {" \t run  two spaces \r\nnext", ActionCommand::Run, "run", " two spaces "},
  };
  for (const CommandCase& c : cases) {
    ActionShellParser parser;
    UTF8Ref rest = Ref(c.line);
    ASSERT_TRUE(parser.ParseLine(rest)) << c.line;
    EXPECT_EQ(parser.Command(), c.command) << c.line;
    EXPECT_EQ(parser.CommandWord().View(), c.word) << c.line;
    EXPECT_EQ(parser.Argument().View(), c.argument) << c.line;
    EXPECT_EQ(parser.LineNumber(), 1u);
  }
}

TEST(ActionShellParserTest, SkipsBlankLinesWithoutCountingThem) {
  ActionShellParser parser;
  UTF8Ref rest = Ref("\r\n\r\n  delete a\r\n\r\n\n\t\ncopy b c\n\n");
  ASSERT_TRUE(parser.ParseLine(rest));
  EXPECT_EQ(parser.LineNumber(), 1u);
  EXPECT_EQ(rest.View(), "copy b c\n\n");
  ASSERT_TRUE(parser.ParseLine(rest));
  EXPECT_EQ(parser.Command(), ActionCommand::Copy);
  EXPECT_EQ(parser.LineNumber(), 2u);
  EXPECT_FALSE(parser.ParseLine(rest));
  EXPECT_EQ(parser.Command(), ActionCommand::None);
  EXPECT_EQ(parser.LineNumber(), 2u);
  EXPECT_EQ(CountActionLines(Ref(" \r\n\t\n")), 0u);
}

TEST(ActionShellParserTest, UnknownCommandMovesPastItsLine) {
  ActionShellParser parser;
  UTF8Ref rest = Ref("delete a\nfrobnicate x y\r\n\ncopy a b");
  ASSERT_TRUE(parser.ParseLine(rest));
  try {
    parser.ParseLine(rest);
    FAIL() << "no UnknownCommand";
  } catch (const UnknownCommand& e) {
    EXPECT_EQ(e.LineNumber(), 2u);
    EXPECT_EQ(e.GetMessage().View(), "Unknown action command.");
  }
  EXPECT_EQ(parser.Command(), ActionCommand::None);
  EXPECT_EQ(parser.Argument().View(), "frobnicate x y");
  ASSERT_TRUE(parser.ParseLine(rest));
  EXPECT_EQ(parser.Command(), ActionCommand::Copy);
  EXPECT_EQ(parser.LineNumber(), 3u);
}

struct VersionCase {
  std::string_view script;
  std::string_view version;
};

TEST(ActionShellParserTest, MinimumClientVersionIsTheHighestOfTheCommandsUsed) {
  const VersionCase cases[] = {
      {"", "0.0.0.0"},
      {"delete a\ncopy a b\n// note", "0.0.0.0"},
      {"if {x}\nendif", "6.0.0.0"},
      {"notify client forceRefresh", "6.0.14.0"},
      {"begin prefetch block\nend prefetch block\nfolder create x", "7.2.1.410"},
      {"folder create x\nbegin prefetch block", "7.2.1.410"},
      {"exit\nclient restart", "8.2.30000.0"},
      {"client restart\nexit", "8.2.30000.0"},
      {"action log all\nrun x", "8.2.474.0"},
      {"override wait\naction uses file encoding ANSI", "9.5.5.0"},
      {"action uses file encoding ANSI\noverride wait", "9.5.5.0"},
      {"quarantine x\nnotify client x", "9.5.5.0"},
  };
  for (const VersionCase& c : cases) {
    ActionShellParser parser;
    UTF8Ref rest = Ref(c.script);
    while (parser.ParseLine(rest)) {
    }
    EXPECT_EQ(VersionText(parser.MinimumClientVersion()), c.version) << c.script;
  }
}

struct FailureCase {
  std::string_view script;
  std::string_view className;  // empty: the script passes
  std::uint32_t line;
};

TEST(ActionShellParserTest, EachBrokenRuleRaisesItsClassOnItsLine) {
  const FailureCase cases[] = {
      {"delete a\nbogus", "class UnknownCommand", 2},
      {"elseif {x}", "class ElseifWithoutIf", 1},
      {"if {a}\nelse\nelseif {b}", "class ElseifAfterElse", 3},
      {"else", "class ElseWithoutIf", 1},
      {"if {a}\nelse\nelse", "class ElseAfterElse", 3},
      {"if {a}\nendif\nendif", "class EndifWithoutIf", 3},
      // An open chain at the end is not reported.
      {"if {a}\nrun x", "", 0},
      // Prefetch blocks: only comments and blank lines before them, only one.
      {"// a\n\n// b\n\nbegin prefetch block\nadd nohash prefetch item url=x\nend prefetch block\nrun x", "", 0},
      {"// a\nrun x\nbegin prefetch block", "class InvalidPrefetchBlockLocation", 3},
      {"begin prefetch block\nend prefetch block\nbegin prefetch block", "class MultiplePrefetchBlocks", 3},
      {"end prefetch block", "class MissingBeginPrefetchBlock", 1},
      {"begin prefetch block\nrun x", "class InvalidInsidePrefetchBlock", 2},
      {"begin prefetch block\nrestart", "class InvalidInsidePrefetchBlock", 2},
      {"begin prefetch block\naction lock indefinite", "class InvalidInsidePrefetchBlock", 2},
      {"begin prefetch block\ndownload now http://x/a", "class InvalidInsidePrefetchBlock", 2},
      {"begin prefetch block\ndownload as a http://x/a", "class InvalidInsidePrefetchBlock", 2},
      {"begin prefetch block\nprefetch a sha1:x size:1 http://x/a", "class InvalidInsidePrefetchBlock", 2},
      {"begin prefetch block\n// c\nparameter \"a\"=\"b\"\naction parameter query \"a\"\nif {x}\nendif", "", 0},
      {"add prefetch item url=x", "class InvalidOutsidePrefetchBlock", 1},
      {"add nohash prefetch item url=x", "class InvalidOutsidePrefetchBlock", 1},
      {"collect prefetch items", "class InvalidOutsidePrefetchBlock", 1},
      {"execute prefetch plug-in x", "class InvalidOutsidePrefetchBlock", 1},
      {"begin prefetch block\nend prefetch block\ndownload http://x/a", "class InvalidOutsidePrefetchBlock", 3},
      {"begin prefetch block\nend prefetch block\ndownload now http://x/a", "", 0},
      {"begin prefetch block\nend prefetch block\ndownload as a http://x/a", "class InvalidOutsidePrefetchBlock", 3},
      {"begin prefetch block\nend prefetch block\nprefetch a sha1:x size:1 u", "class InvalidOutsidePrefetchBlock", 3},
      // Substitutions: not in what the server itself fetches.
      {"download http://x/{name}", "class RelevanceSubstitutionNotAllowed", 1},
      {"download now http://x/{name}", "", 0},
      {"download as a http://x/{n}", "class RelevanceSubstitutionNotAllowed", 1},
      {"begin prefetch block\nadd nohash prefetch item url={u}", "class RelevanceSubstitutionNotAllowed", 2},
      {"begin prefetch block\nadd prefetch item url={u}", "", 0},
      {"download http://x/{name", "class RelevanceSubstitutionSyntaxError", 1},
      // Bodies.
      {"createfile until", "class MissingCreateFileDelimiter", 1},
      {"createfile until END\nline\nline", "class MissingCreateFileEndDelimiter", 3},
      {"override", "class MissingOverrideDelimiter", 1},
      {"override delete\ncompletion=job\ndelete x", "class UnknownOverrideCommand", 1},
      {"override runhidden\nruntime=1", "class UnknownOverrideCommand", 1},
      {"override wait\nhidden=true\nwaitx", "class MissingOverrideCommandTerminator", 3},
  };
  for (const FailureCase& c : cases) {
    const Failure failure = RunForFailure(c.script);
    EXPECT_EQ(failure.className, c.className) << c.script;
    EXPECT_EQ(failure.line, c.line) << c.script;
  }
}

TEST(ActionShellParserTest, ErrorsCarryTheirFixedMessages) {
  EXPECT_EQ(RunForFailure("begin prefetch block\nbegin prefetch block").message,
            "Only a single begin prefetch block is allowed.");
  EXPECT_EQ(RunForFailure("run x\nbegin prefetch block").message,
            "Only comments and blank lines are allowed before prefetch block.");
  EXPECT_EQ(RunForFailure("download {x").message, "Relevance substitution missing trailing '}'.");
  EXPECT_EQ(RunForFailure("override wait").message, "Missing 'override' end delimiter in action.");
  EXPECT_EQ(ActionSyntaxError(7).GetMessage().View(), "Non-specific syntax error.");
}

struct ChainCase {
  std::string_view script;
  bool assumeTrue;
  std::vector<std::string> processed;
};

TEST(ActionShellParserTest, IfChainsLeaveOnlyTheRunningBranchToTheCaller) {
  const ChainCase cases[] = {
      {"if false\nrun 1\nelseif false\nrun 2\nelse\nrun 3\nendif\nrun 4", true, {"1", "4"}},
      {"if false\nrun 1\nelseif true\nrun 2\nelse\nrun 3\nendif\nrun 4", false, {"2", "4"}},
      {"if false\nrun 1\nelseif false\nrun 2\nelse\nrun 3\nendif", false, {"3"}},
      {"if true\nrun 1\nelseif true\nrun 2\nelse\nrun 3\nendif", false, {"1"}},
      // A chain nested in a branch that does not run runs nowhere.
      {"if false\nif true\nrun 1\nelse\nrun 2\nendif\nelse\nrun 3\nendif", false, {"3"}},
      {"if true\nif false\nrun 1\nelseif true\nrun 2\nendif\nrun 3\nendif", false, {"2", "3"}},
      // The bodies of commands that do not run are skipped with them.
      {"if false\ncreatefile until END\nrun no\nEND\nrun 1\nendif\nrun 2", false, {"2"}},
      {"if false\noverride wait\nhidden=true\nwait x\nendif\nrun 2", false, {"2"}},
  };
  for (const ChainCase& c : cases) {
    LiteralConditionParser parser;
    EXPECT_EQ(RunScript(parser, c.script, c.assumeTrue), c.processed) << c.script;
  }
}

TEST(ActionShellParserTest, ClassifiesServerDownloads) {
  struct Case {
    std::string_view script;  // the last line is classified
    bool serverDownload;
    bool substitutedItem;
  };
  const Case cases[] = {
      {"download http://x/a", true, false},
      {"download now http://x/a", false, false},
      {"download \"now\" http://x/a", false, false},
      {"download as a http://x/a", true, false},
      {"download now as a http://x/a", false, false},
      {"prefetch a sha1:x size:1 http://x/a", true, false},
      {"begin prefetch block\nadd nohash prefetch item url=x", true, false},
      {"begin prefetch block\nadd prefetch item url=x", true, false},
      {"begin prefetch block\nadd prefetch item url={u}", false, true},
      {"begin prefetch block\nadd prefetch item url={{u}}", true, false},
      {"run x", false, false},
  };
  for (const Case& c : cases) {
    ActionShellParser parser;
    UTF8Ref rest = Ref(c.script);
    std::uint32_t bodyLines = 0;
    bool serverDownload = false;
    bool substitutedItem = false;
    while (parser.ParseLine(rest)) {
      parser.CheckStatement(rest, bodyLines, serverDownload, substitutedItem, true);
    }
    EXPECT_EQ(serverDownload, c.serverDownload) << c.script;
    EXPECT_EQ(substitutedItem, c.substitutedItem) << c.script;
  }
}

TEST(ActionShellParserTest, FindsRelevanceSubstitutions) {
  struct Case {
    std::string_view argument;
    bool substitution;  // ignored when it raises
    bool raises;
  };
  const Case cases[] = {
      {"", false, false},
      {"plain text", false, false},
      {"{{ all }} braces {{doubled}}", false, false},
      {"a {name of it} b", true, false},
      {"a {\"}}\" & x} b", true, false},
      {"}", false, false},
      {"ends with {", false, false},
      {"{{{x}", true, false},
      {"open {no close", false, true},
      {"open {only }} doubled", false, true},
  };
  for (const Case& c : cases) {
    ActionShellParser parser;
    const std::string line = "run " + std::string(c.argument);
    UTF8Ref rest = Ref(line);
    ASSERT_TRUE(parser.ParseLine(rest));
    if (c.raises) {
      EXPECT_THROW(parser.HasRelevanceSubstitution(), RelevanceSubstitutionSyntaxError) << c.argument;
    } else {
      EXPECT_EQ(parser.HasRelevanceSubstitution(), c.substitution) << c.argument;
    }
  }
}

TEST(ActionShellParserTest, CreateFileBodyRunsToTheLineHoldingTheDelimiter) {
  ActionShellParser parser;
  UTF8Ref rest = Ref("createfile until END\r\n\r\nfirst\r\nxEND\r\n\r\nrun after\r\nEND");
  std::uint32_t bodyLines = 0;
  bool serverDownload = false;
  bool substitutedItem = false;
  ASSERT_TRUE(parser.ParseLine(rest));
  ASSERT_EQ(parser.Command(), ActionCommand::CreateFileUntil);
  ASSERT_FALSE(parser.CheckStatement(rest, bodyLines, serverDownload, substitutedItem, true));
  parser.SkipCreateFileBody(rest, bodyLines);
  EXPECT_EQ(bodyLines, 3u);  // the empty line counts
  EXPECT_EQ(parser.LineNumber(), 4u);
  ASSERT_TRUE(parser.ParseLine(rest));
  EXPECT_EQ(parser.Argument().View(), "after");
  EXPECT_EQ(parser.LineNumber(), 5u);
}

TEST(ActionShellParserTest, DelimitersAndOverriddenCommandsAreTakenAsWritten) {
  struct Case {
    std::string_view script;
    std::uint32_t lines;
  };
  const Case cases[] = {
      // The delimiter is matched with its exact case, quotes kept.
      {"createfile until END\nend\nEND", 3},
      {"createfile until \"E D\"\nE D\n\"E D\"", 3},
      // LF CR is one break; LF LF is two.
      {"createfile until END\n\n\rEND", 3},
      {"createfile until END\n\nEND", 3},
      {"createfile until END\n\n\nEND", 4},
      // The overridden command's own line ends the body, whatever its case.
      {"override wait\nhidden=true\n  WAIT\tcmd\nrun x", 4},
      {"Override Run\ncompletion=job\nrun cmd", 3},
      {"override wait\nwait\nwaitx y\nwait y", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountActionLines(Ref(c.script)), c.lines) << c.script;
  }
}

TEST(ActionShellParserTest, CountsAndReportsLinesPast65535) {
  std::string script;
  for (int i = 0; i < 70000; ++i) script += "delete a\n\n";
  script += "createfile until END\n";
  for (int i = 0; i < 1000; ++i) script += "body\n";
  script += "END\n";
  EXPECT_EQ(CountActionLines(Ref(script)), 71002u);

  script += "bogus\n";
  try {
    CountActionLines(Ref(script));
    FAIL() << "no UnknownCommand";
  } catch (const UnknownCommand& e) {
    EXPECT_EQ(e.LineNumber(), 71003u);
  }
}

TEST(ActionShellParserTest, ResetStartsAnotherScript) {
  ActionShellParser parser;
  EXPECT_THROW(RunScript(parser, "begin prefetch block\nif {x}\naction uses file encoding x", true),
               InvalidInsidePrefetchBlock);
  parser.Reset();
  EXPECT_EQ(parser.LineNumber(), 0u);
  EXPECT_TRUE(parser.MinimumClientVersion().IsZero());
  EXPECT_FALSE(parser.PrefetchBlockSeen());
  EXPECT_TRUE(parser.BranchActive());
  EXPECT_EQ(RunScript(parser, "begin prefetch block\nend prefetch block\nrestart\naction unlock", true),
            (std::vector<std::string>{"", "", "", ""}));
  EXPECT_TRUE(parser.RestartSeen());
  EXPECT_FALSE(parser.ShutdownSeen());
  EXPECT_TRUE(parser.ActionLockSeen());
  EXPECT_EQ(parser.LineNumber(), 4u);
}

}  // namespace
