// Failures of the text types and of writers over fixed ranges.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

// A text too long for a FixedCapacityText<N>.
class ConstDataCapacityExceeded : public DebuggableException {};

// Output that does not fit a caller's fixed output range.
class DataOverflow : public DebuggableException {};
