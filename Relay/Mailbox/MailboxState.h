// The one object of a server that answers for the mailboxes of its computers
// and keeps the mailbox file cache below its mailbox directory. It holds no
// lock of its own: the store it is given must accept concurrent calls.
#pragma once

#include "Shared/Portable/Files/FileLocation.h"

class MailboxDatabase;

class MailboxState {
public:
  // The mailbox directory is "mailbox" below the web root; the store must
  // outlive the state.
  MailboxState(FileLocation mailboxDirectory, MailboxDatabase& store);

  MailboxState(const MailboxState&) = delete;
  MailboxState& operator=(const MailboxState&) = delete;

  // Drops every action and mailbox the store keeps; called once the action
  // site's epoch changed.
  void ResetMailboxes();

private:
  FileLocation mailboxDirectory_;
  MailboxDatabase& store_;
};
