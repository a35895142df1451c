// An action description with one embedded link: "{pre}<link>{link}</link>{post}".
// The pre-link text takes everything up to the last "<link>" that a "</link>"
// follows, and the link everything up to the last "</link>".
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <memory>

struct ActionDescriptionLink {
  AutoUString<UTF8> PreLink;
  AutoUString<UTF8> Link;
  AutoUString<UTF8> PostLink;
};

// Null when the text holds no "<link>" followed by a "</link>".
std::unique_ptr<ActionDescriptionLink> ParseActionDescriptionLink(UTF8Ref text);
AutoUString<UTF8> FormatActionDescriptionLink(const ActionDescriptionLink& link);
