#include "Shared/Portable/Platform/SystemLibrary.h"

#include "Shared/Portable/Exceptions/WindowsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <zlib.h>

namespace {

std::uint32_t LoadErrorOf(UTF8Ref name) {
  try {
    LoadLibraryChecked(name);
  } catch (const Windows::Error& error) {
    return error.Code();
  }
  return 0;
}

TEST(SystemLibrary, LoadsALibraryByNameAndFindsItsFunctions) {
  LoadedLibrary zlib = LoadLibraryChecked("libz.so.1");
  ASSERT_FALSE(zlib.Empty());
  using VersionFunction = const char* (*)();
  const auto version = reinterpret_cast<VersionFunction>(TryGetProcAddress(zlib.Get(), "zlibVersion"));
  ASSERT_NE(version, nullptr);
  EXPECT_STREQ(version(), zlibVersion());

  EXPECT_EQ(TryGetProcAddress(zlib.Get(), "zlibNoSuchFunction"), nullptr);
  EXPECT_EQ(TryGetProcAddress(nullptr, "zlibVersion"), nullptr);
  EXPECT_EQ(TryGetProcAddress(zlib.Get(), nullptr), nullptr);

  LoadedLibrary moved = std::move(zlib);
  EXPECT_TRUE(zlib.Empty());
  EXPECT_NE(TryGetProcAddress(moved.Get(), "deflate"), nullptr);
  void* module = moved.Release();
  EXPECT_TRUE(moved.Empty());
  EXPECT_NO_THROW(FreeLibraryChecked(module));
  EXPECT_NO_THROW(FreeLibraryChecked(nullptr));
}

TEST(SystemLibrary, ALibraryThatCannotBeLoadedRaisesTheReason) {
  EXPECT_EQ(LoadErrorOf("libhestral-no-such-library.so.1"), static_cast<std::uint32_t>(ELIBACC));
  EXPECT_EQ(LoadErrorOf("/nonexistent/libz.so.1"), static_cast<std::uint32_t>(ELIBACC));
  EXPECT_EQ(LoadErrorOf("/etc/passwd"), static_cast<std::uint32_t>(ELIBACC)) << "a file that is no library";
  EXPECT_EQ(LoadErrorOf(""), static_cast<std::uint32_t>(EINVAL));
  EXPECT_EQ(LoadErrorOf(UTF8Ref(std::string_view("libz.so.1\0x", 11))), static_cast<std::uint32_t>(EINVAL));
}

}  // namespace
