// The analysis that follows an action in documents for clients that do not
// read its settings: one property whose value, computed on the client, says
// whether the action is still within its end time and whether it is relevant.
#pragma once

class Action;
class MessageReceiver;
struct IANANamedTextEncoding;

// Writes the whole message. RequirementFailure, before anything is written,
// for a group's start or end action, a computer-group action or a
// management-rights action.
void WriteActionStatusAnalysis(MessageReceiver& receiver, const IANANamedTextEncoding& encoding,
                               const Action& action);
