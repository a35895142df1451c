#include "Shared/Portable/Actions/ActionSyntaxError.h"

#include <cstring>

UTF8Ref ActionSyntaxError::GetMessage() const noexcept { return UTF8Ref(message_, message_ + std::strlen(message_)); }
