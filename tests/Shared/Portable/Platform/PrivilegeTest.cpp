#include "Shared/Portable/Platform/Privilege.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "tests/Shared/Portable/Platform/ThreadCapabilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <thread>

namespace {

TEST(Privilege, NamesMapToTheirCapabilities) {
  struct Case {
    std::string_view name;
    std::optional<int> capability;
  };
  const Case cases[] = {
      {"SeTakeOwnershipPrivilege", CAP_CHOWN},
      {"SeDebugPrivilege", CAP_KILL},
      {"setakeownershipprivilege", std::nullopt},
      {"SeShutdownPrivilege", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CapabilityOfPrivilege(UTF8Ref(c.name)), c.capability) << c.name;

  try {
    EnablePrivilege("SeShutdownPrivilege");
    ADD_FAILURE() << "a privilege without a capability was enabled";
  } catch (const Windows::Error& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(EINVAL));
  }
}

TEST(Privilege, EnablingSwitchesOnOnlyAPermittedCapabilityOfTheCallingThread) {
  if (!ThreadCapabilities::IsPermitted(CAP_KILL)) GTEST_SKIP() << "this account may not hold CAP_KILL";
  const bool effectiveHere = ThreadCapabilities::IsEffective(CAP_KILL);
  std::thread([] {
    ASSERT_TRUE(ThreadCapabilities::Drop(CAP_KILL, false));
    ASSERT_FALSE(ThreadCapabilities::IsEffective(CAP_KILL));
    EXPECT_TRUE(EnablePrivilege("SeDebugPrivilege"));
    EXPECT_TRUE(ThreadCapabilities::IsEffective(CAP_KILL));
    EXPECT_TRUE(EnablePrivilege("SeDebugPrivilege"));  // already on

    ASSERT_TRUE(ThreadCapabilities::Drop(CAP_KILL, true));
    EXPECT_FALSE(EnablePrivilege("SeDebugPrivilege"));
    EXPECT_FALSE(ThreadCapabilities::IsEffective(CAP_KILL));
  }).join();
  // The other threads, this one among them, kept their own sets.
  EXPECT_EQ(ThreadCapabilities::IsEffective(CAP_KILL), effectiveHere);
}

}  // namespace
