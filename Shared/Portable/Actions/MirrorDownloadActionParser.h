// Reads an action script and lists the files it downloads (each with URL,
// stored name, size and digest) so the server can fetch them before the
// clients ask. Conditions are taken as true: the first branch of every
// if-chain runs. The parse stops at the first error, an ActionSyntaxError.
#pragma once

#include "Shared/Portable/Actions/ActionShellParser.h"
#include "Shared/Portable/Actions/ActionSyntaxError.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashAlgorithmSettings.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

class DownloadList;

#define DOWNLOAD_SYNTAX_ERROR_CLASS(Name, Message)                                                 \
  class Name : public ActionSyntaxError {                                                          \
  public:                                                                                          \
    explicit Name(std::uint32_t lineNumber) noexcept : ActionSyntaxError(lineNumber, Message) {}  \
  }

DOWNLOAD_SYNTAX_ERROR_CLASS(PrefetchCommandSyntaxError, "Prefetch command syntax error.");
DOWNLOAD_SYNTAX_ERROR_CLASS(DownloadNameError,
                            "Download name is invalid.  Name must only be composed of ASCII characters a-z, A-Z, "
                            "0-9, -, _, and non-leading periods.");
DOWNLOAD_SYNTAX_ERROR_CLASS(HashArgumentInvalid, "Hash argument is invalid.");
DOWNLOAD_SYNTAX_ERROR_CLASS(ArgumentUnrecognized, "Argument is not recognized.");
DOWNLOAD_SYNTAX_ERROR_CLASS(URLArgumentMissing, "Missing required argument url=.");
DOWNLOAD_SYNTAX_ERROR_CLASS(SizeArgumentMissing, "Missing required argument size=.");
DOWNLOAD_SYNTAX_ERROR_CLASS(HashArgumentMissing, "Missing required argument <hashalgorithm>=.");
DOWNLOAD_SYNTAX_ERROR_CLASS(HashArgumentNotAllowed, "Argument not allowed <hashalgorithm>=.");
DOWNLOAD_SYNTAX_ERROR_CLASS(ActionSyntaxIllegalFileNameError, "Invalid filename.");

#undef DOWNLOAD_SYNTAX_ERROR_CLASS

class MirrorDownloadActionParser : public ActionShellParser {
public:
  // Takes a copy of the process's allowed download algorithms.
  MirrorDownloadActionParser();

  // Fills `list` (cleared first, marked complete at the end) with one request
  // per download and returns whether it holds any. `downloads` tells whether
  // the script downloads at all, which is also true for prefetch items whose
  // arguments are only known after substitution. Unknown command lines are
  // passed over when `toleratedWords` is null or they begin with one of its
  // words. With preferFirstAlgorithm, an earlier algorithm of the allowed list
  // replaces a later one; without it, a later one wins.
  bool ParseDownloads(UTF8Ref script, DownloadList& list, ActionClientVersion& minimumVersion, bool& downloads,
                      const std::set<std::string>* toleratedWords, bool preferFirstAlgorithm);

  // Empty, or ASCII letters, digits, "_", "-" and "." not in front.
  void ValidateDownloadName(UTF8Ref name) const;
  // Empty, or "null" or a 64-bit decimal numeral after an optional "size:".
  void ValidateSizeArgument(UTF8Ref size) const;
  // An allowed algorithm with its digest, or "sha1:null".
  void ValidateHashArgument(UTF8Ref hash) const;
  // A "sha1:" digest must have 40 hex digits and a "sha256:" one 64.
  static void ValidateHashValue(UTF8Ref hash, std::uint32_t lineNumber);

  // The arguments of "add prefetch item" (items separated by ";") and of
  // "add nohash prefetch item": "key=value" pairs.
  void AddPrefetchItem(UTF8Ref arguments, DownloadList& list, bool active);
  void AddNohashPrefetchItem(UTF8Ref arguments, DownloadList& list, bool active);

private:
  struct PendingDownload {
    std::string name;
    std::string hash = "sha1:null";
    std::string size = "size:null";
    std::string url;  // empty: nothing pending
    bool active = false;
    bool hashExpected = false;
    bool sizeExpected = false;
    std::size_t chosenAlgorithm = 0;
  };

  void ParseScript(UTF8Ref script, DownloadList& list, bool& downloads,
                   const std::set<std::string>* toleratedWords);
  void StartDownload(DownloadList& list);
  void FinishDownload(DownloadList& list);
  void ReadDownload();
  void ReadDownloadAs();
  void ReadPrefetch(DownloadList& list);
  void ReadContinueIf();
  void AcceptPrefetchHash(UTF8Ref word);
  void AddPairsItem(UTF8Ref item, DownloadList& list, bool active);

  HashAlgorithmList allowedAlgorithms_;
  bool preferFirstAlgorithm_ = false;
  PendingDownload pending_;
};
