#include "Shared/Portable/XML/XMLReceiver.h"

void XMLReceiver::StartElement(UTF8Ref, const XMLAttributeMap&) {}

void XMLReceiver::EndElement() {}

void XMLReceiver::Text(UTF8Ref) {}
