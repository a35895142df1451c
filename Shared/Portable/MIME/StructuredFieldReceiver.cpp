#include "Shared/Portable/MIME/StructuredFieldReceiver.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

namespace {
constexpr CharacterClass NoSpecials;
}

StructuredFieldReceiver::StructuredFieldReceiver() noexcept
    : ownSpecials_(&NoSpecials), ownAtomCharacters_(&NoSpecials) {}

DataReceiver& StructuredFieldReceiver::Atom() { return GetIgnoreDataReceiver(); }
DataReceiver& StructuredFieldReceiver::DomainLiteral() { return GetIgnoreDataReceiver(); }
DataReceiver& StructuredFieldReceiver::Comment() { return GetIgnoreDataReceiver(); }
