#include "Shared/Portable/XML/XMLHandler.h"

void XMLHandler::ProcessingInstruction(UTF8Ref, const XMLAttributePointers&) {}
