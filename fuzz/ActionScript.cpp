// The action-script parser and the download-command parser: the whole script
// checked line by line as its callers do (with conditions assumed true and
// with each condition taken from the script's own bytes), then read for its
// downloads, with and without a set of tolerated unknown commands.
#include "Shared/Portable/Actions/ActionShellParser.h"
#include "Shared/Portable/Actions/DownloadList.h"
#include "Shared/Portable/Actions/MirrorDownloadActionParser.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "fuzz/FuzzSupport.h"

#include <exception>
#include <set>
#include <string>

namespace {

// A condition holds when its text has an odd length.
class LengthConditionParser : public ActionShellParser {
public:
  bool EvaluateCondition(UTF8Ref condition) override { return condition.Length() % 2 == 1; }
};

void RunScript(ActionShellParser& parser, UTF8Ref script, bool assumeConditionsTrue) {
  UTF8Ref rest = script;
  std::uint32_t bodyLines = 0;
  bool serverDownload = false;
  bool substitutedItem = false;
  try {
    while (parser.ParseLine(rest)) {
      if (parser.CheckStatement(rest, bodyLines, serverDownload, substitutedItem, assumeConditionsTrue)) continue;
      (void)parser.HasRelevanceSubstitution();
      if (parser.Command() == ActionCommand::CreateFileUntil) parser.SkipCreateFileBody(rest, bodyLines);
      if (parser.Command() == ActionCommand::Override) parser.SkipOverrideBody(rest, bodyLines);
    }
  } catch (const std::exception&) {
    // ActionSyntaxError with its line.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The allowed download hash algorithms are the cryptographic library's.
  InitializeOpenSSL(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const UTF8Ref script = FuzzText(data, size);
  ActionShellParser checker;
  RunScript(checker, script, true);
  LengthConditionParser conditional;
  RunScript(conditional, script, false);
  try {
    (void)CountActionLines(script);
  } catch (const std::exception&) {
    // UnknownCommand and the body delimiters' errors.
  }

  static const std::set<std::string> tolerated = {"action", "dos", "run"};
  for (const std::set<std::string>* words : {static_cast<const std::set<std::string>*>(nullptr), &tolerated}) {
    try {
      MirrorDownloadActionParser parser;
      DownloadList list;
      ActionClientVersion version;
      bool downloads = false;
      (void)parser.ParseDownloads(script, list, version, downloads, words, words == nullptr);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
