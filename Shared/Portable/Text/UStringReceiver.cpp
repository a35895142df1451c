#include "Shared/Portable/Text/UStringReceiver.h"

HTTPBodyTooLarge::HTTPBodyTooLarge()
    : ExceptionPL("The request cannot be fulfilled because the maximum size for the HTTP body has been reached.") {}
