#include "Shared/Portable/Platform/OwnedDescriptor.h"

#include <unistd.h>

bool OwnedDescriptor::Close() noexcept { return ::close(Release()) == 0; }
