#include "Shared/Sites/Clients/ClientCommands.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <array>

namespace {

struct ClientCommand {
  UTF8Ref name;
  std::uint32_t number;
};

constexpr std::array<ClientCommand, 13> ClientCommands = {{
    {UTF8Ref("DownloadAvailable"), 8},
    {UTF8Ref("DownloadCRC"), 21},
    {UTF8Ref("ForceRefresh"), 4},
    {UTF8Ref("ForceRefreshMV"), 14},
    {UTF8Ref("GatherAction"), 2},
    {UTF8Ref("GatherActionMV"), 13},
    {UTF8Ref("GatherHash"), 9},
    {UTF8Ref("GatherHashMV"), 16},
    {UTF8Ref("Register"), 7},
    {UTF8Ref("ResendReport"), 12},
    {UTF8Ref("WakeOnLanForward"), 20},
    {UTF8Ref("WakeFromDeepSleep"), 22},
    {UTF8Ref("PushNotification"), 24},
}};

}  // namespace

UTF8Ref ClientCommandName(std::uint32_t command) {
  for (const ClientCommand& known : ClientCommands)
    if (known.number == command) return known.name;
  throw UnknownClientCommand();
}

std::uint32_t ClientCommandFromName(UTF8Ref name) {
  for (const ClientCommand& known : ClientCommands)
    if (EqualsIgnoringCase(known.name, name)) return known.number;
  throw UnknownClientCommand();
}

bool IsRefreshCommand(std::uint32_t command) noexcept { return command == 4 || command == 14; }
