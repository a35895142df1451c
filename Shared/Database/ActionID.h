// The identifier of an action, ordered as its number. A distinct type, so an
// action's ID is never passed where another object's is meant.
#pragma once

#include <cstdint>

enum class ActionID : std::int32_t {};
