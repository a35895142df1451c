#include "Shared/Portable/Text/TextExceptions.h"

void ThrowConstDataCapacityExceeded() { throw ConstDataCapacityExceeded(); }
