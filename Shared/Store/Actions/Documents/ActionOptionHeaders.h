// The header fields that carry an action's options to clients: constraints
// (when and how often it may run, offers, locking) and the user interface and
// timing fields. Each writer adds fields to an open message and leaves it
// open; which message they go into depends on the document's form.
#pragma once

#include "Shared/Portable/Actions/ActionShellParser.h"
#include "Shared/Portable/Text/UStringRef.h"

class Action;
class MessageReceiver;
struct IANANamedTextEncoding;

// The minimum client version is raised to 7.0.0.0 in the new-client form, and
// to 8.0.0.0 there when the times of day are UTC.
void WriteActionConstraintFields(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                                 ActionClientVersion minimumClientVersion, bool newClientForm, UTF8Ref distributor,
                                 UTF8Ref offerDescription);
void WriteActionUIFields(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                         bool newClientForm, UTF8Ref issuerName);
void WriteActionEndTime(MessageReceiver& receiver, const Action& action);
void WriteActionUseUTC(MessageReceiver& receiver, const Action& action);

// "Restart Now" or "Shutdown Now" and their request texts, unless the
// settings carry their own.
AutoUString<UTF8> RestartShutdownMessageTitle(const Action& action);
AutoUString<UTF8> RestartShutdownMessageText(const Action& action);
// The user groups in their compact form: "S:Win9x", "S:WinNT", "L:name",
// "D:name,sid" joined by ",", names and SIDs percent-encoded.
AutoUString<UTF8> FormatUIGroupConstraints(const Action& action);
