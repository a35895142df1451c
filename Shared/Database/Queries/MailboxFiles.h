// Mailbox files withdrawn with the actions that carry them. A mailbox file's
// FileID is the identifier of its action; deleting marks the file and its
// per-computer rows deleted and raises the mailbox version of every computer
// that held it, in one transaction, and then tells the notifier.
#pragma once

#include "Shared/Portable/MIME/ManyVersion.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

class DatabaseConnection;

struct MailboxFileStatements {
  static constexpr std::string_view ComputersOfFile =
      "select ComputerID from MAILBOX_COMPUTER_FILES where IsDeleted = 0 and FileID = ?";
};

struct MailboxFileDelete {
  static constexpr std::string_view SQLServer =
      "UPDATE MAILBOX_FILES SET IsDeleted = 1, ManyVersion = dbo.fn_IncrementManyVersion(ManyVersion), "
      "OriginServerID = NULL, OriginSequence = NULL WHERE FileID = ? AND IsDeleted = 0";
  static constexpr std::string_view Relda =
      "UPDATE MAILBOX_FILES SET IsDeleted = 1, ManyVersion = fn_IncrementManyVersion(ManyVersion), "
      "OriginServerID = NULL, OriginSequence = NULL WHERE FileID = ? AND IsDeleted = 0";
  static constexpr std::string_view PostgreSQL = Relda;
};

struct MailboxComputerFileDelete {
  static constexpr std::string_view SQLServer =
      "UPDATE MAILBOX_COMPUTER_FILES SET IsDeleted = 1, ManyVersion = dbo.fn_IncrementManyVersion(ManyVersion), "
      "OriginServerID = NULL, OriginSequence = NULL WHERE FileID = ? AND IsDeleted = 0";
  static constexpr std::string_view Relda =
      "UPDATE MAILBOX_COMPUTER_FILES SET IsDeleted = 1, ManyVersion = fn_IncrementManyVersion(ManyVersion), "
      "OriginServerID = NULL, OriginSequence = NULL WHERE FileID = ? AND IsDeleted = 0";
  static constexpr std::string_view PostgreSQL = Relda;
};

struct IncrementMailboxVersionCall {
  static constexpr std::string_view SQLServer = "{call IncrementMailboxVersion( ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM IncrementMailboxVersion( ? )";
};

// Told which computers' mailboxes changed, with each mailbox's new version.
class MailboxNotifier {
public:
  virtual ~MailboxNotifier() = default;
  virtual void NotifyMailboxes(const std::map<std::uint32_t, ManyVersion>& mailboxes) = 0;
};

// Nothing is written for an empty list; the notifier (when there is one)
// hears of the computers only after the commit, and not at all when no
// computer held a live copy of the files.
void DeleteMailboxFiles(DatabaseConnection& connection, const std::vector<std::uint32_t>& fileIDs,
                        MailboxNotifier* notifier);
