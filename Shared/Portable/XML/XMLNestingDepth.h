// The deepest element nesting any XML reader of the system accepts. Readers
// check it before they descend, so a hostile document can neither exhaust the
// stack nor build a tree too deep to walk. The root element is at depth 1.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstddef>

inline constexpr std::size_t MaxXMLNestingDepth = 256;

// A document nests its elements deeper than MaxXMLNestingDepth.
class XMLNestingTooDeep : public DebuggableException {};
