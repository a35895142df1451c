#include "Shared/Store/Actions/Documents/ActionDocument.h"

#include "Shared/Portable/Actions/ActionRelevanceProcessor.h"
#include "Shared/Portable/Actions/ActionSubstitutionMaker.h"
#include "Shared/Portable/Actions/DownloadList.h"
#include "Shared/Portable/Actions/MirrorDownloadActionParser.h"
#include "Shared/Portable/Actions/RelevanceCommentStripper.h"
#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/MIME/MultipartWriter.h"
#include "Shared/Portable/MIME/WriteMessageHeader.h"
#include "Shared/Portable/Net/URLCharsetCoding.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/Actions/Documents/ActionHeaderForms.h"
#include "Shared/Store/Actions/Documents/ActionOptionHeaders.h"
#include "Shared/Store/Actions/Documents/ActionRelevanceClauses.h"
#include "Shared/Store/Actions/Documents/ActionStatusAnalysis.h"
#include "Shared/Store/DatabaseObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace {

using Text = AutoUString<UTF8>;

UTF8Ref Literal(std::string_view text) { return UTF8Ref(text); }

bool IsSystemActionKind(ActionKind kind) {
  return kind == ComputerGroupActionKind || kind == ManagementRightsActionKind || kind == SubscriptionActionKind;
}

bool IsGroupKind(ActionKind kind) { return kind >= GroupMemberActionKind && kind <= PostGroupActionKind; }

void WriteContentTypeWithBoundary(MessageReceiver& receiver, std::string_view type, ConstData boundary,
                                  std::string_view after) {
  WriteMessageHeader(receiver, "Content-Type",
                     {ConstData(type), ConstData(std::string_view("; boundary=\"")), boundary,
                      ConstData(std::string_view("\"")), ConstData(after)});
}

// Bytes 32 to 126 pass except the double quote, "%" and "=".
const CharacterClass& ParameterKeptSet() {
  static const CharacterClass kept = [] {
    CharacterClass set;
    for (unsigned char c = 32; c <= 126; ++c)
      if (c != '"' && c != '%' && c != '=') set.Add(c);
    return set;
  }();
  return kept;
}

std::string ParameterEncoded(const IANANamedTextEncoding& encoding, UTF8Ref text) {
  return URLEncodeInCharset(text, encoding, ParameterKeptSet(), InvalidCharacterAction::Stop).ToStdString();
}

std::string Sealed(const IANANamedTextEncoding& encoding, UTF8Ref value, const SymmetricKey& key) {
  const AutoUString<IANANamedTextEncoding> bytes = TranscodeCharacterSet(encoding, value, InvalidCharacterAction::Stop);
  const std::vector<std::uint8_t> sealed = EncryptBytes(ConstData(bytes.View()), key);
  return Base64EncodeText(ConstData(sealed.data(), sealed.size()));
}

bool ScriptDownloads(const Action& action) {
  if (!IsShellScript(action)) return false;
  try {
    MirrorDownloadActionParser parser;
    DownloadList downloads;
    ActionClientVersion version;
    bool any = false;
    parser.ParseDownloads(action.Script().Script.Ref(), downloads, version, any, nullptr, false);
    return any;
  } catch (const ActionSyntaxError&) {
    return false;
  }
}

void WriteLines(LineReceiver& body, ConstData text) {
  LineMaker lines(body);
  lines.Start();
  lines.Receive(text);
  lines.End();
}

// The script in the document's set; a shell script's substitutions lose their
// comments and its literal braces stay doubled.
void WriteScript(LineReceiver& body, const IANANamedTextEncoding& encoding, const Action& action) {
  const AutoUString<IANANamedTextEncoding> script =
      TranscodeCharacterSet(encoding, action.Script().Script.Ref(), InvalidCharacterAction::Stop);
  if (!IsShellScript(action)) {
    WriteLines(body, ConstData(script.View()));
    return;
  }
  ActionRelevanceProcessor processor(
      [](DataReceiver& target) { return std::make_unique<RelevanceCommentStripper>(target); }, body);
  ActionSubstitutionMaker substitutions(processor);
  WriteLines(substitutions, ConstData(script.View()));
}

void WriteScriptMessage(MessageReceiver& message, const IANANamedTextEncoding& encoding, const Action& action,
                        bool newClientForm, const ActionDocumentInputs& inputs) {
  message.Start(0);
  WriteTranscodedHeader(message, encoding, "Content-Type", action.Script().MIMEType.Ref());
  if (ScriptDownloads(action)) WritePlainHeader(message, "action-requires-downloads", Literal("1"));
  if (!newClientForm) WriteActionUIFields(message, encoding, action, false, inputs.issuerName.Ref());
  WriteDeploymentEncodedHeader(message, "site-context", action.SourceSiteURL());
  WritePlainHeader(message, "remedo-context",
                   UTF8Ref(std::to_string(action.HasSource() ? action.SourceContentID() : action.ID())));
  if (!newClientForm) {
    using Clause = Text (*)(const Action&);
    static constexpr Clause ActivateWhen[] = {
        MakeWhoseClause,      MakeTimeWindowClause,           MakeStartTimeClause,     MakeActiveUserClause,
        MakeRetryCountClause, MakeRetryWaitClause,            MakeReapplyLimitActivateClause,
        MakeGroupSequenceClause, MakeLockClause,              MakeClientVersionClause};
    for (const Clause clause : ActivateWhen) WriteStrippedHeader(message, encoding, "activate-when", clause(action).Ref());
  }
  WritePlainHeader(message, "action-parameter",
                   UTF8Ref("\"action issue date\"=\"" +
                           ParameterEncoded(encoding, UTF8Ref(FormatDateTime(action.Issuer().TimeIssued()).View())) +
                           "\""));
  for (const auto& [name, value] : action.Parameters())
    WritePlainHeader(message, "action-parameter",
                     UTF8Ref("\"" + ParameterEncoded(encoding, name.Ref()) + "\"=\"" +
                             ParameterEncoded(encoding, value.Ref()) + "\""));
  if (!inputs.secureParameters.empty() && !inputs.keyAndIV)
    ThrowRequirementFailure(__FILE__, __LINE__, "secureParameters.empty() || keyAndIV");
  for (const auto& [name, value] : inputs.secureParameters)
    WritePlainHeader(message, "action-parameter",
                     UTF8Ref("\"" + ParameterEncoded(encoding, name.Ref()) + "\"=secure " +
                             Sealed(encoding, value.Ref(), *inputs.keyAndIV) + "\""));
  WriteScript(message.Body(0), encoding, action);
  message.End(0);
}

void WriteRelevanceFields(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                          bool newClientForm) {
  const bool targeting = action.Kind() != SubscriptionActionKind;
  const auto writeLegacyTargeting = [&] {
    if (!targeting) return;
    WritePlainHeader(receiver, "X-Classify-Subsequent-Relevance", Literal("Targeting"));
    WriteStrippedHeader(receiver, encoding, "X-Relevant-When", MakeTargetingRelevantWhen(action).Ref());
  };
  if (!newClientForm) {
    WriteStrippedHeader(receiver, encoding, "X-Relevant-When", MakeRetryRelevantWhen(action).Ref());
    WriteStrippedHeader(receiver, encoding, "X-Relevant-When", MakeReapplyRelevantWhen(action).Ref());
    writeLegacyTargeting();
  } else if (action.Targeting().TargetingMethod() == ByComputerID) {
    writeLegacyTargeting();
  } else {
    const PendingFieldText target = action.Targeting().GetTargetRelevance();
    WriteClassifiedRelevance(receiver, encoding, "Targeting", target.Ref());
  }
}

void WriteSuccessCriteria(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action) {
  const ::SuccessCriteria& criteria = action.SuccessCriteria();
  WritePlainHeader(receiver, "X-Success-Criteria", SuccessCriteriaOptionName(criteria.Choice));
  if (criteria.Choice == ::SuccessCriteria::CustomRelevance)
    WriteTranscodedHeader(receiver, encoding, "X-Failed-When", criteria.Relevance.Ref());
}

}  // namespace

void WriteClassifiedRelevance(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const char* label,
                              UTF8Ref relevance) {
  if (relevance.View().empty() || EqualsIgnoringCase(relevance, Literal("true"))) return;
  WritePlainHeader(receiver, "X-Classify-Subsequent-Relevance", UTF8Ref(std::string_view(label)));
  WriteStrippedHeader(receiver, encoding, "X-Relevant-When", relevance);
}

void WriteActionPart(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                     bool newClientForm, const ActionDocumentInputs& inputs) {
  receiver.Start(0);
  WriteTranscodedHeader(receiver, encoding, "Subject", action.Name());
  WritePlainHeader(receiver, "X-Action-Component-Type", Literal("Action"));
  if (IsSystemActionKind(action.Kind())) WritePlainHeader(receiver, "X-Action-Suppress-Reporting", Literal("1"));
  WriteRelevanceFields(receiver, encoding, action, newClientForm);
  if (newClientForm) {
    WriteClassifiedRelevance(receiver, encoding, "Applicability", action.GetRelevanceText().Ref());
    WriteSuccessCriteria(receiver, encoding, action);
  } else {
    WriteClassifiedRelevance(receiver, encoding, "Applicability", MakeApplicabilityRelevance(action).Ref());
    WriteClassifiedRelevance(receiver, encoding, "Expiration", MakeEndTimeClause(action).Ref());
  }
  WritePlainHeader(receiver, "X-Remedo-ID", UTF8Ref(std::to_string(action.ID())));
  if (action.IsUrgent()) WritePlainHeader(receiver, "X-Remedo-Urgent", Literal("true"));
  if (newClientForm) {
    WriteActionConstraintFields(receiver, encoding, action, GetScriptMinimumClientVersion(action), true,
                                inputs.distributor.Ref(), inputs.offerDescription.Ref());
    WriteActionUIFields(receiver, encoding, action, true, inputs.issuerName.Ref());
    WriteDeploymentEncodedHeader(receiver, "site-context", action.SourceSiteURL());
  }
  for (const auto& [name, value] : action.MIMEFields())
    WriteMessageHeader(receiver, ConstData(name.View()),
                       ConstData(TranscodeCharacterSet(encoding, value.Ref(), InvalidCharacterAction::Stop).View()));

  MultipartWriter related;
  WriteContentTypeWithBoundary(receiver, "multipart/related", related.Boundary(),
                               "; type=\"application/x-orvane-itclient-action\"");
  MultipartReceiver& parts = related.SetOutput(receiver.Body(0));
  parts.Start(0);
  const ActionSettings& settings = action.Settings();
  if (!newClientForm && settings.ShowMessage) {
    MessageWriter message(parts.Part(0));
    message.Start(0);
    WritePlainHeader(message, "Content-Type", Literal("text/plain; charset=us-ascii"));
    WriteTranscodedHeader(message, encoding, "Subject", settings.MessageTitle.Ref());
    const Text& text = settings.HasPreActionConfirmation ? settings.PreActionConfirmation : settings.MessageText;
    WriteLines(message.Body(0),
               ConstData(TranscodeCharacterSet(encoding, text.Ref(), InvalidCharacterAction::Stop).View()));
    message.End(0);
    parts.EndPart(0);
  }
  MessageWriter scriptPart(parts.Part(0));
  scriptPart.Start(0);
  WritePlainHeader(scriptPart, "Content-Type", Literal("application/x-orvane-itclient-action"));
  MessageWriter scriptMessage(scriptPart.Body(0));
  WriteScriptMessage(scriptMessage, encoding, action, newClientForm, inputs);
  scriptPart.End(0);
  parts.EndPart(0);
  parts.End(0);
  receiver.End(0);
}

void WriteActionMIME(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                     const ActionDocumentInputs& inputs) {
  if (IsGroupKind(action.Kind()))
    ThrowRequirementFailure(__FILE__, __LINE__, "!action.IsMultipleActionGroupMember() && !action.IsStartEndAction()");
  const ActionSettings& settings = action.Settings();
  const bool newClientForm = (inputs.newClientRequest || settings.IsOffer || action.IsMailboxAction()) &&
                             !IsSystemActionKind(action.Kind());

  receiver.Start(0);
  WritePlainHeader(receiver, "MIME-Version", Literal("1.0"));
  WritePlainHeader(receiver, "Character-Set", encoding.Ref());
  WriteTranscodedHeader(receiver, encoding, "Subject", action.Name());
  if (action.Targeting().TargetingMethod() == ByComputerID && !action.IsMailboxAction()) {
    const PendingFieldText target = action.Targeting().GetTargetRelevance();
    WriteStrippedHeader(receiver, encoding, "X-Relevant-When", target.Ref());
  }
  if (newClientForm || settings.IsOffer)
    WritePlainHeader(receiver, "X-Relevant-When", Literal("version of client >= \"7.0\""));
  if (action.Delay()) {
    const auto period = FormatTimeInterval(*action.Delay());
    WritePlainHeader(receiver, "X-Relevance-Evaluation-Period", period.Ref());
    WritePlainHeader(receiver, "X-Relevance-Child-Evaluation-Period", period.Ref());
  }
  MultipartWriter digest;
  WriteContentTypeWithBoundary(receiver, "multipart/digest", digest.Boundary(), "");
  MultipartReceiver& parts = digest.SetOutput(receiver.Body(0));
  parts.Start(0);
  MessageWriter actionPart(parts.Part(0));
  WriteActionPart(actionPart, encoding, action, newClientForm, inputs);
  parts.EndPart(0);
  if (!newClientForm && !IsSystemActionKind(action.Kind())) {
    MessageWriter status(parts.Part(0));
    WriteActionStatusAnalysis(status, encoding, action);
    parts.EndPart(0);
  }
  parts.End(0);
  receiver.End(0);
}

std::string WriteActionDocument(const IANANamedTextEncoding& encoding, const Action& action,
                                const ActionDocumentInputs& inputs) {
  std::string text;
  StringReceiver sink(text);
  LineFlattener lines(ConstData(std::string_view("\r\n")), sink);
  MessageWriter message(lines);
  WriteActionMIME(message, encoding, action, inputs);
  return text;
}

Action MakeActionFromObject(const DatabaseObject& object, std::int64_t now) { return Action(object, now); }
