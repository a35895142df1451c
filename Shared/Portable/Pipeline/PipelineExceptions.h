// Failures of the byte pipeline. They carry no text: the class is the diagnosis.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

// A reader ended before the requested bytes were read.
class NoMoreData : public DebuggableException {};

// A long operation was asked to stop. Its owner treats it as a requested stop:
// it is neither logged as an error nor dumped.
class StopRequest : public DebuggableException, public NonDumpableException {};
