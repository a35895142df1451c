// Two values kept together, such as a name and its value in a list of
// attributes. The standard pair under the name the list types use.
#pragma once

#include <utility>

template <class A, class B>
using Pair = std::pair<A, B>;
