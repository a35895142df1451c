#include "Shared/Portable/Logging/MemoryUsage.h"

#include "Shared/Portable/Logging/LogManager.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>
#include <string>
#include <sys/mman.h>

namespace {

constexpr std::uint64_t UserAddressSpace = std::uint64_t(1) << 47;
constexpr std::uint64_t MiB = 1 << 20;

TEST(MeasureAddressSpace, AccountsForTheWholeUserAddressSpace) {
  const AddressSpaceUsage usage = MeasureAddressSpace();
  EXPECT_EQ(usage.committed + usage.free + usage.reserved, UserAddressSpace);
  EXPECT_GT(usage.committed, 0u);
  EXPECT_GT(usage.largestFreeBlock, 0u);
  EXPECT_LE(usage.largestFreeBlock, usage.free);
}

TEST(MeasureAddressSpace, InaccessibleMappingsAreReservedAndAccessibleOnesCommitted) {
  constexpr std::size_t size = 256 * MiB;
  const AddressSpaceUsage before = MeasureAddressSpace();
  void* const block = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  const AddressSpaceUsage reserved = MeasureAddressSpace();
  ASSERT_EQ(mprotect(block, size, PROT_READ | PROT_WRITE), 0);
  const AddressSpaceUsage committed = MeasureAddressSpace();
  munmap(block, size);

  // Other threads may map a little meanwhile; the block dwarfs that.
  EXPECT_GE(reserved.reserved, before.reserved + size - 16 * MiB);
  EXPECT_GE(committed.committed, reserved.committed + size - 16 * MiB);
  EXPECT_LE(committed.reserved + size, reserved.reserved + 16 * MiB);
}

TEST(LogMemoryUsage, LogsCurrentValuesAndTheirExtremesInMegabytes) {
  auto* writer = new RecordingLogWriter({"memory"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  ASSERT_TRUE(IsLogCategoryEnabled("memory"));
  LogMemoryUsage();
  LogMemoryUsage();
  ASSERT_EQ(writer->Formatted().size(), 2u);

  const std::string number = "([0-9]+\\.[0-9]{3})";
  const std::regex line("MEMORY USAGE: " + number + "/" + number + "/" + number + "/" + number + "; peak " +
                        number + "/" + number + "/" + number + "/" + number +
                        " \\[commit/free/reserve/maxFreeBlock, in MB\\]");
  for (const std::string& text : writer->Formatted()) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, line)) << text;
    std::array<double, 8> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::stod(match[i + 1].str());
    EXPECT_NEAR(values[0] + values[1] + values[2], double(UserAddressSpace / MiB), 64.0) << text;
    EXPECT_GE(values[4], values[0]) << text;  // highest committed
    EXPECT_LE(values[5], values[1]) << text;  // lowest free
    EXPECT_GE(values[6], values[2]) << text;  // highest reserved
    EXPECT_LE(values[7], values[3]) << text;  // lowest largest free block
  }
}

TEST(LogMemoryUsage, MeasuresNothingWhenMemoryIsNotEnabled) {
  auto* writer = new RecordingLogWriter({"debug"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  LogMemoryUsage();
  EXPECT_TRUE(writer->Formatted().empty());
}

}  // namespace
