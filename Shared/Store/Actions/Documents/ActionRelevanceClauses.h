// The relevance texts that tell a client whether and when to run a single
// action, for clients that do not read the action's settings themselves: one
// pure builder per clause, each from the action alone. Group members, whose
// clauses also depend on their group, are not built here.
#pragma once

#include "Shared/Portable/Actions/ActionShellParser.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>

class Action;

// A day of the week outside 0 (Sunday) to 6 (Saturday).
class InvalidDay : public DebuggableException {};

AutoUString<UTF8> MakeWhoseClause(const Action& action);
AutoUString<UTF8> MakeTimeWindowClause(const Action& action);
AutoUString<UTF8> MakeStartTimeClause(const Action& action);
AutoUString<UTF8> MakeEndTimeClause(const Action& action);
AutoUString<UTF8> MakeActiveUserClause(const Action& action);
AutoUString<UTF8> MakeRetryCountClause(const Action& action);
// RequirementFailure for a retry wait behaviour other than 0 and 1.
AutoUString<UTF8> MakeRetryWaitClause(const Action& action);
AutoUString<UTF8> MakeReapplyLimitClause(const Action& action);
AutoUString<UTF8> MakeReapplyLimitActivateClause(const Action& action);
AutoUString<UTF8> MakeRetryRelevantWhen(const Action& action);
AutoUString<UTF8> MakeReapplyRelevantWhen(const Action& action);
// Names the action by `actionID` where the clause counts script lines; without
// it the ID is left out of the text.
AutoUString<UTF8> MakeSuccessCriteriaClause(const Action& action, std::optional<std::uint32_t> actionID);
AutoUString<UTF8> MakeFailureRelevance(const Action& action);
// "exists site" of the action's source site when that is a custom site.
AutoUString<UTF8> MakeSourceSiteClause(const Action& action);
// The source-site clause and, unless the action is targeted by a list of
// computer IDs, the target relevance.
AutoUString<UTF8> MakeTargetingRelevantWhen(const Action& action);
// The action's own relevance.
AutoUString<UTF8> MakeApplicabilityRelevance(const Action& action);
// "true": a single action waits for no other action.
AutoUString<UTF8> MakeGroupSequenceClause(const Action& action);
AutoUString<UTF8> MakeLockClause(const Action& action);
// The least client version the script's commands need; zero for a script
// that is not a shell script or does not parse.
ActionClientVersion GetScriptMinimumClientVersion(const Action& action);
AutoUString<UTF8> MakeClientVersionClause(const Action& action);

// The version's components joined by ".".
AutoUString<UTF8> ClientVersionText(const ActionClientVersion& version);
// The script's MIME type is the client shell's, without regard to ASCII case.
bool IsShellScript(const Action& action);
