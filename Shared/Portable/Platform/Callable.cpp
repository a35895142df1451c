#include "Shared/Portable/Platform/Callable.h"

void CallableFunction::Run() {
  try {
    function_();
  } catch (...) {
    // The function's owner reports its failures; a thread body must not end
    // the process for them.
  }
}
