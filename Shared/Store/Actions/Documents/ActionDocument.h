// The MIME document that carries a single action to clients: an outer
// multipart/digest message whose first part names the action, its relevance
// and options and holds the script, followed, for clients that do not read
// settings, by the action's status analysis. The text is unsigned; signing,
// storing and propagating it are the caller's. Group members are refused:
// their documents are their group's.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Portable/Zendrel/OpenSSL/SymmetricCipher.h"
#include "Shared/Store/Actions/Action.h"

#include <optional>
#include <string>

class DatabaseObject;
class MessageReceiver;
struct IANANamedTextEncoding;

// What a document is written with besides the action. Secure parameters go out
// encrypted under the key (AES-256-CBC), Base64; the key is required when
// there are any.
struct ActionDocumentInputs {
  bool newClientRequest = false;
  AutoUString<UTF8> issuerName;
  AutoUString<UTF8> distributor;
  AutoUString<UTF8> offerDescription;
  std::optional<SymmetricKey> keyAndIV;
  ActionParameterMap secureParameters;
};

// Nothing when the relevance is empty or "true" (any case); otherwise
// "X-Classify-Subsequent-Relevance" with the label and "X-Relevant-When" with
// the relevance, its comments stripped, in the document's set.
void WriteClassifiedRelevance(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const char* label,
                              UTF8Ref relevance);

// The action part of a document, in the new-client form or the form for
// older clients.
void WriteActionPart(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                     bool newClientForm, const ActionDocumentInputs& inputs);

// The whole document into the receiver, started and ended. The new-client
// form is chosen on request, for an offer or a mailbox action, except for
// computer-group, management-rights and subscription actions.
// RequirementFailure for a group member, start or end action (nothing is
// written) and for secure parameters without a key; the converter's failure
// for a text the set cannot hold; UnterminatedRelevanceComment.
void WriteActionMIME(MessageReceiver& receiver, const IANANamedTextEncoding& encoding, const Action& action,
                     const ActionDocumentInputs& inputs);

// The document's text, lines ending in CR LF.
std::string WriteActionDocument(const IANANamedTextEncoding& encoding, const Action& action,
                                const ActionDocumentInputs& inputs);

// The action of a stored action object, its expiry judged at `now`
// (microseconds since 1970, UTC).
Action MakeActionFromObject(const DatabaseObject& object, std::int64_t now);
