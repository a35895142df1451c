// The prefix that marks the stored names of the deployment options among the
// admin fields. It is added to those names when they are stored and stripped
// when all fields are read, so readers never see it.
#pragma once

#include <string_view>

inline constexpr std::string_view AdminFieldNamePrefix = "Z:";
