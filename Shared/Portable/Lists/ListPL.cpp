#include "Shared/Portable/Lists/ListPL.h"

NoMoreItemsException::NoMoreItemsException() : ExceptionPL("A ListPL iterator walked off the end of the list.") {}
