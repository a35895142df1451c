// Input data that is malformed beyond use. The XML front ends raise it for a
// document that yields no root element; it carries no message of its own.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

class FormatError : public DebuggableException {};
