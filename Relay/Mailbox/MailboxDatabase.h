// The store of the mailboxes that the mailbox state works against. The root
// server keeps its mailboxes in the server database; a store kept by a relay
// also holds the mailboxes it gathered from its parent.
#pragma once

class MailboxDatabase {
public:
  virtual ~MailboxDatabase() = default;

  // Drops all mailbox state, because the parent's action-site epoch changed
  // and every mailbox built for the old epoch is void.
  virtual void ResetMailboxState() = 0;
};
