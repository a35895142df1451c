// Reading the HTML description of a content item: the message between its
// message markers and, per action, the texts before, on and after the link
// (marker comments that content authors place), after the description's
// include directives were expanded from the site folder. Also the other small
// text operations on content item fields and the epoch time stamp.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/FixedCapacityText.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class FileLocation;
struct DateTime;

// Ranges into the owning ParsedDescription's text.
struct DescriptionLink {
  UTF8Ref prelink;
  UTF8Ref target;
  UTF8Ref linkText;
  UTF8Ref postlink;
};

struct ParsedDescription {
  // The description as UTF-8; the ranges below point into it, so the record
  // is handed out behind a pointer and never copied.
  std::string text;
  UTF8Ref message;
  std::vector<DescriptionLink> links;
};

struct LinkParts {
  AutoUString<UTF8> prelink;
  AutoUString<UTF8> linkText;
  AutoUString<UTF8> postlink;
};

// Null when the description has no message markers, or when its character
// set, an include directive or the conversion to UTF-8 fails: the caller then
// takes the description as a plain body. Bytes labelled US-ASCII are read in
// the system's legacy code page. Links are found in document order, each
// search starting after the previous complete link.
std::unique_ptr<ParsedDescription> ParseRemedoDescription(ConstData bytes, const IANANamedTextEncoding& charset,
                                                          const FileLocation& siteDirectory);

// The text between the second and the third of the first three include
// directives that follow one another; empty when there are none.
AutoUString<UTF8> ExtractIncludedSection(UTF8Ref text);

// The pre-link text, link text and post-link text of the action whose link is
// "cid:" and the content id, as the stored description of an item writes it;
// all empty when the text holds no such link.
LinkParts ExtractActionLinkParts(UTF8Ref text, UTF8Ref contentID);

// Before the first "_", between the first and the second, and the rest; all
// empty when the text has fewer than two "_".
std::array<AutoUString<UTF8>, 3> SplitUnderscoreTriple(UTF8Ref text);

// "dd Mon yyyy hh:mm:ss" of the instant in UTC, as the action site's epoch
// file holds it. DataOverflow for a year beyond four digits.
FixedCapacityText<20> FormatEpochDate(const DateTime& time);
