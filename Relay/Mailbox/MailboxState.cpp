#include "Relay/Mailbox/MailboxState.h"

#include "Relay/Mailbox/MailboxDatabase.h"

#include <utility>

MailboxState::MailboxState(FileLocation mailboxDirectory, MailboxDatabase& store)
    : mailboxDirectory_(std::move(mailboxDirectory)), store_(store) {}

void MailboxState::ResetMailboxes() { store_.ResetMailboxState(); }
