// The message of the exception being handled, for texts that carry it on
// (a stored error, a log line with more after it): GetMessage for the
// system's own exceptions, what() for standard ones. Call it only inside a
// handler.
#pragma once

#include <string>

std::string CurrentExceptionMessage();
