// The fixed texts with which content descriptions, action documents and
// resource addresses are taken apart: the marker comments that content authors
// put into HTML descriptions, the include directive, and a few split patterns.
// All are Perl-syntax regular expressions for their users to compile.
#pragma once

#include <string_view>

// The message part of an HTML description (group 1).
inline constexpr std::string_view DescriptionMessagePattern =
    "<!-- StartORVRemedoMessage -->(.*?)<!-- EndORVRemedoMessage -->";
// The pre-link text, link target, link text and post-link text of one action
// link of an HTML description (groups 1 to 4).
inline constexpr std::string_view DescriptionLinkPattern =
    "<!-- StartORVRemedoPrelink -->(.*?)<!-- EndORVRemedoPrelink -->.*?href=\"(.*?)\".*?"
    "<!-- StartORVRemedoLink -->(.*?)<!-- EndORVRemedoLink -->.*?"
    "<!-- StartORVRemedoPostlink -->(.*?)<!-- EndORVRemedoPostlink -->";
// One include directive, without a group.
inline constexpr std::string_view IncludeDirective = "<!--#include file=\"[^\"]*\"-->";
// Three include directives in a row: the text between the second and the
// third (group 1).
inline constexpr std::string_view TripleIncludePattern =
    "<!--#include file=\"[^\"]*\"-->.*?<!--#include file=\"[^\"]*\"-->(.*?)<!--#include file=\"[^\"]*\"-->";
// A name split at its first two underscores (groups 1 to 3).
inline constexpr std::string_view ThreePartNamePattern = "([^_]*)_([^_]*)_(.*)";
// The text before, inside and after a link element.
inline constexpr std::string_view LinkElementPattern = "(.*)<link>(.*)</link>(.*)";
// An include directive and its file name (group 1).
inline constexpr std::string_view IncludeDirectivePattern = "<!--#include file=\"([^\"]*)\"-->";
// A quoted name and a quoted value joined by an equals sign.
inline constexpr std::string_view QuotedNameValuePattern = "\"(.*)\"=\"(.*)\"";
// A resource address split at "?fields=".
inline constexpr std::string_view FieldsQueryPattern = "(.*)(\\?fields=)(.*)";
