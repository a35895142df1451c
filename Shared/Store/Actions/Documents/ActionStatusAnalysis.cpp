#include "Shared/Store/Actions/Documents/ActionStatusAnalysis.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Lines/FlattenLines.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/RelevanceEvaluation/Evaluation/RelevanceString.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/Actions/Documents/ActionHeaderForms.h"
#include "Shared/Store/Actions/Documents/ActionRelevanceClauses.h"

#include <array>
#include <string>

namespace {

using Text = AutoUString<UTF8>;

// Every "action" of the text followed by " " and the ID, left to right,
// without looking again at what was inserted.
std::string NameTheAction(std::string_view text, const std::string& id) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find("action"); at != std::string_view::npos; at = text.find("action", from)) {
    result.append(text.substr(from, at - from)).append("action ").append(id);
    from = at + 6;
  }
  return result.append(text.substr(from));
}

}  // namespace

void WriteActionStatusAnalysis(MessageReceiver& receiver, const IANANamedTextEncoding& encoding,
                               const Action& action) {
  const ActionKind kind = action.Kind();
  const bool isManagementRightsAction = kind == ManagementRightsActionKind;
  const bool isComputerGroupAction = kind == ComputerGroupActionKind;
  const bool isStartEndAction = kind == GroupStartActionKind || kind == GroupEndActionKind;
  ORV_REQUIRE(!isManagementRightsAction && !isComputerGroupAction && !isStartEndAction);

  const std::string id = std::to_string(action.ID());
  receiver.Start(0);
  WritePlainHeader(receiver, "Content-Type", UTF8Ref("application/x-orvane-itclient-analysis"));
  WritePlainHeader(receiver, "Subject", UTF8Ref("Status of Action " + id));
  WritePlainHeader(receiver, "X-Action-Component-Type", UTF8Ref("Action Analysis"));

  if (action.Targeting().TargetingMethod() != ByComputerID) {
    const Text applicability = action.Targeting().TargetingMethod() == ByProperty ? MakeApplicabilityRelevance(action)
                                                                                   : Text(UTF8Ref("true"));
    const Text site = MakeSourceSiteClause(action);
    const PendingFieldText target = action.Targeting().GetTargetRelevance();
    const std::array<UTF8Ref, 3> parts = {target.Ref(), site.Ref(), applicability.Ref()};
    const Text targeted = MakeRelevanceConjunction(parts);
    const std::string ran = "first active count of action " + id + " > 0";
    const std::array<UTF8Ref, 3> any = {targeted.Ref(), UTF8Ref("exists last time of analysis"), UTF8Ref(ran)};
    WriteStrippedHeader(receiver, encoding, "X-Relevant-When", MakeRelevanceDisjunction(any).Ref());
  }

  const Text failure = MakeFailureRelevance(action);
  const std::string changed = "not exists last change time of action " + id;
  const std::string older = "last time of analysis <= last change time of action " + id;
  const std::string notFailed = "0 = number of trues whose (" + failure.ToStdString() + ")";
  const std::array<UTF8Ref, 4> stale = {UTF8Ref("not exists last time of analysis"), UTF8Ref(changed), UTF8Ref(older),
                                        UTF8Ref(notFailed)};
  WriteStrippedHeader(receiver, encoding, "X-Relevant-When", MakeRelevanceDisjunction(stale).Ref());

  const Text activity =
      MakeRelevanceDisjunction(UTF8Ref("active count of action > 0"), MakeReapplyLimitClause(action).Ref());
  WriteStrippedHeader(receiver, encoding, "X-Relevant-When", UTF8Ref(NameTheAction(activity.View(), id)));

  WritePlainHeader(receiver, "X-Remedo-ID", UTF8Ref(std::to_string(action.ID() | 0x80000000u)));
  WritePlainHeader(receiver, "remedo-context",
                   UTF8Ref(std::to_string(action.HasSource() ? action.SourceContentID() : action.ID())));
  WritePlainHeader(receiver, "site-context", action.SourceSiteURL());

  const std::string expiration = "1 = number of trues whose (" + MakeEndTimeClause(action).ToStdString() + ")";
  const std::string line = "q" + id + ": " + MakeRelevanceAsString(UTF8Ref("action " + id)).ToStdString() +
                           " & \"notexpired=\" & " + MakeRelevanceAsString(UTF8Ref(expiration)).ToStdString() +
                           " & \":relevant=\" & " +
                           MakeRelevanceAsString(MakeRelevanceExistsWrapper(FlattenLines(failure.Ref()).Ref()).Ref())
                               .ToStdString() +
                           " & \":\"";
  LineReceiver& body = receiver.Body(0);
  body.Start(0);
  body.ReceiveText(ConstData(std::string_view(line)));
  body.End(0);
  receiver.End(0);
}
