// Readers of the HTML body that older stored content carries instead of a
// message and per-action descriptions. Include directives
// (<!--#include file="..."-->) frame the message, and each action's link is
// an anchor to "cid:" and the action's ID between two directives. A body that
// does not have the expected shape gives empty texts, never a failure.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

struct ActionDescriptionLink;

// The text between the second and the third directive of the first place
// where three directives follow one another; empty when there is none.
AutoUString<UTF8> MessageTextFromBody(UTF8Ref body);
// The text before the action's anchor, the anchor's text and the text after
// it up to the next directive, where a first anchor to the same ID, directly
// followed by a directive, opens the description. The ID matches only itself.
ActionDescriptionLink ExtractActionLinkFromBody(UTF8Ref body, UTF8Ref actionID);
