#include "Relay/Mailbox/ServerMailboxDatabase.h"

void ServerMailboxDatabase::ResetMailboxState() {}
