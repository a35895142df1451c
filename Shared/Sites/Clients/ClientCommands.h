// The numbered commands that the server and relays send to clients in
// notifications, with the names under which notification documents and logs
// show them.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

// A number or name that is no client command.
class UnknownClientCommand : public DebuggableException {};

UTF8Ref ClientCommandName(std::uint32_t command);
// Names match without regard to ASCII case.
std::uint32_t ClientCommandFromName(UTF8Ref name);
// "ForceRefresh" and "ForceRefreshMV", which notifications audit.
bool IsRefreshCommand(std::uint32_t command) noexcept;
