#include "Shared/Portable/Platform/CloseHandleIfValid.h"

#include <unistd.h>

void CloseHandleIfValid(int descriptor) noexcept {
  if (descriptor >= 0) close(descriptor);
}
