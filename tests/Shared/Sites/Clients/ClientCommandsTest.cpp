#include "Shared/Sites/Clients/ClientCommands.h"

#include <gtest/gtest.h>

#include <string>

TEST(ClientCommandsTest, NamesAndNumbersMapBothWays) {
  const struct {
    const char* name;
    std::uint32_t number;
  } commands[] = {
      {"DownloadAvailable", 8}, {"DownloadCRC", 21},      {"ForceRefresh", 4},       {"ForceRefreshMV", 14},
      {"GatherAction", 2},      {"GatherActionMV", 13},   {"GatherHash", 9},         {"GatherHashMV", 16},
      {"Register", 7},          {"ResendReport", 12},     {"WakeOnLanForward", 20},  {"WakeFromDeepSleep", 22},
      {"PushNotification", 24},
  };
  for (const auto& c : commands) {
    EXPECT_EQ(ClientCommandName(c.number).View(), c.name);
    EXPECT_EQ(ClientCommandFromName(UTF8Ref(std::string_view(c.name))), c.number) << c.name;
    EXPECT_EQ(IsRefreshCommand(c.number), c.number == 4 || c.number == 14) << c.name;
  }
}

TEST(ClientCommandsTest, NamesMatchInAnyCaseButWhole) {
  for (const char* name : {"gatheraction", "GATHERACTION", "gAtHeRaCtIoN"})
    EXPECT_EQ(ClientCommandFromName(UTF8Ref(std::string_view(name))), 2u) << name;
  for (const char* name : {"Gather", "", "GatherActions", " GatherAction"})
    EXPECT_THROW(ClientCommandFromName(UTF8Ref(std::string_view(name))), UnknownClientCommand) << name;
  for (const std::uint32_t number : {0u, 3u, 25u, 4294967295u})
    EXPECT_THROW(ClientCommandName(number), UnknownClientCommand) << number;
}
