// Expands the include directives ("<!--#include file=\"name\"-->") of gathered
// content with files of the content's own site folder. Gathered content comes
// from outside, so a name must stay inside that folder: no absolute names, no
// "..", no link that leads out; nesting and the expanded size are bounded.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstddef>
#include <string>

class FileLocation;

// A directive names a file outside the folder, a missing or unreadable file,
// or the expansion nests or grows beyond its limits. The message names the
// directive's file name as written.
class IncludeDirectiveRefused : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Files included by included files count one level each.
inline constexpr std::size_t MaximumIncludeDepth = 8;
// The whole expanded text.
inline constexpr std::size_t MaximumExpandedSize = 16 * 1024 * 1024;

// The text with every directive replaced by the bytes of the named file, whose
// own directives are expanded in turn; a text without directives comes back
// unchanged.
std::string ExpandIncludeDirectives(ConstData text, const FileLocation& directory);
