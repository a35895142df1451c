// The root server's mailbox store: the mailboxes live in the server database,
// which is the source of every mailbox, so nothing kept here depends on a
// parent's epoch.
#pragma once

#include "Relay/Mailbox/MailboxDatabase.h"

class ServerMailboxDatabase : public MailboxDatabase {
public:
  // Does nothing: the server's actions and mailboxes are its own, and the
  // database keeps them whatever the epoch.
  void ResetMailboxState() override;
};
