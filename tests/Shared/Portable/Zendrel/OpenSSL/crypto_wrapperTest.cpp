#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

// The directory from which the loader takes a library by its bare name.
std::string DirectoryOf(const char* soname) {
  void* module = ::dlopen(soname, RTLD_NOW);
  if (module == nullptr) return {};
  char origin[PATH_MAX] = {};
  const bool found = ::dlinfo(module, RTLD_DI_ORIGIN, origin) == 0;
  ::dlclose(module);
  return found ? origin : "";
}

// The binding is process-wide and cannot be undone, so every scenario runs in
// a process of its own. A scenario returns what went wrong, empty when nothing.
void InFreshProcess(const std::function<std::string()>& scenario) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::unsetenv("ORV_LIBPATH");
        const std::string failure = scenario();
        std::fputs(failure.c_str(), stderr);
        std::_Exit(failure.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

template <class Exception, class Action>
std::string ExpectThrows(Action action, const std::string& messageStart = {}) {
  try {
    action();
  } catch (const Exception& error) {
    const std::string message = error.what();
    if (message.rfind(messageStart, 0) != 0) return "unexpected message: " + message;
    return {};
  } catch (const std::exception& error) {
    return std::string("other exception: ") + error.what();
  }
  return "nothing thrown";
}

class TemporaryDirectory {
public:
  TemporaryDirectory() {
    char pattern[] = "/tmp/crypto_wrapperTest.XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TemporaryDirectory() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

private:
  std::string path_;
};

TEST(crypto_wrapperTest, NothingRunsBeforeInitialization) {
  InFreshProcess([] {
    std::string failures = ExpectThrows<OpenSSLNotInitialized>([] { RequireOpenSSLInitialized(); });
    failures += ExpectThrows<OpenSSLNotInitialized>([] { Crypto::ERR_get_error(); });
    failures += ExpectThrows<OpenSSLNotInitialized>([] { GetOpenSSLLibraryName(); });
    failures += ExpectThrows<OpenSSLNotInitialized>([] { GetOpenSSLVersion(); });
    if (!CryptoLibraryName().empty()) failures += "a library name before any bind";
    return failures;
  });
}

TEST(crypto_wrapperTest, BindsFromADirectoryOrAFileInIt) {
  const std::string directory = DirectoryOf("libcrypto.so.3");
  ASSERT_FALSE(directory.empty());
  for (const std::string& location : {directory + "/", directory, directory + "/libcrypto.so.3"}) {
    SCOPED_TRACE(location);
    InFreshProcess([&] {
      InitializeOpenSSL(false, FileLocation(UTF8Ref(location)));
      RequireOpenSSLInitialized();
      if (GetOpenSSLLibraryName() != "libcrypto.so.3") return "name " + GetOpenSSLLibraryName();
      if (GetOpenSSLVersion().rfind("OpenSSL 3", 0) != 0) return "version " + GetOpenSSLVersion();
      // The entry points reach the library: an empty queue reads 0.
      Crypto::ERR_clear_error();
      if (Crypto::ERR_get_error() != 0) return std::string("queue not empty");
      return std::string();
    });
  }
}

TEST(crypto_wrapperTest, ChoosesTheLibraryPath) {
  const std::string directory = DirectoryOf("libcrypto.so.3");
  ASSERT_FALSE(directory.empty());
  struct Case {
    std::optional<std::string> environment;  // none: ORV_LIBPATH unset
    std::string argument;
    std::string expectedPath;
    std::uint32_t expectedStatus;
  };
  const Case cases[] = {
      {std::nullopt, directory + "/", directory + "/libcrypto.so.3", 0},
      {std::nullopt, directory + "//", directory + "//libcrypto.so.3", 0},  // only one "/" is dropped
      {std::nullopt, "", "libcrypto.so.3", 0},
      {std::nullopt, "/no/such/dir\\", "/no/such/dir\\/libcrypto.so.3", 1},
      {"", directory, "libcrypto.so.3", 0},  // set but empty still wins
      {directory + "/", "/no/such/dir", directory + "/libcrypto.so.3", 0},
      {"/no/such/dir/", directory, "/no/such/dir/libcrypto.so.3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument + " / " + c.environment.value_or("(unset)"));
    InFreshProcess([&] {
      ::setenv("orv_libpath", "/no/such/dir", 1);  // names are case-sensitive
      if (c.environment) ::setenv("ORV_LIBPATH", c.environment->c_str(), 1);
      CryptoLibraryLoadResult result;
      LoadCryptoLibrary(result, false, c.argument.c_str());
      if (result.libraryPath != c.expectedPath) return "path " + result.libraryPath;
      if (result.status != c.expectedStatus) return "status " + std::to_string(result.status);
      if (c.expectedStatus == 1 && result.errorText.empty()) return std::string("no reason for the failed load");
      const std::string expectedName = c.expectedStatus == 0 ? "libcrypto.so.3" : "";
      if (CryptoLibraryName() != expectedName) return "name " + CryptoLibraryName();
      return std::string();
    });
  }
  // No argument at all is an empty directory.
  InFreshProcess([] {
    CryptoLibraryLoadResult result;
    LoadCryptoLibrary(result, false, nullptr);
    return result.status == 0 && result.libraryPath == "libcrypto.so.3" ? "" : "path " + result.libraryPath;
  });
}

TEST(crypto_wrapperTest, ReportsAMissingLibraryOrFunction) {
  const TemporaryDirectory empty;
  InFreshProcess([&] {
    std::string failures = ExpectThrows<Crypto_wrapper_load_library_Failed>(
        [&] { InitializeOpenSSL(false, FileLocation(UTF8Ref(empty.Path()))); },
        "Dynamic library failed to load (" + empty.Path() + "/libcrypto.so.3): ");
    failures += ExpectThrows<OpenSSLNotInitialized>([] { RequireOpenSSLInitialized(); });
    return failures;
  });

  // A library of that name that is not the cryptographic library lacks the
  // first function looked up; the variable wins over the argument.
  const TemporaryDirectory impostor;
  const std::string libc = DirectoryOf("libc.so.6");
  ASSERT_FALSE(libc.empty());
  std::filesystem::create_symlink(libc + "/libc.so.6", impostor.Path() + "/libcrypto.so.3");
  InFreshProcess([&] {
    ::setenv("ORV_LIBPATH", impostor.Path().c_str(), 1);
    std::string failures = ExpectThrows<Crypto_wrapper_load_function_Failed>(
        [] { InitializeOpenSSL(false, FileLocation(UTF8Ref(DirectoryOf("libcrypto.so.3")))); },
        "Failed to load crypto function 'ERR_get_error' from library '" + impostor.Path() + "/libcrypto.so.3'");
    failures += ExpectThrows<OpenSSLNotInitialized>([] { Crypto::ERR_get_error(); });
    // The variable unset, the same process binds the real library afterwards.
    ::unsetenv("ORV_LIBPATH");
    InitializeOpenSSL(false);
    RequireOpenSSLInitialized();
    return failures;
  });
}

TEST(crypto_wrapperTest, AMissingLocationIsRefusedBeforeAnythingLoads) {
  const TemporaryDirectory root;
  const FileLocation missing(UTF8Ref(root.Path() + "/missing"));
  InFreshProcess([&] {
    std::string failures = ExpectThrows<InvalidFileAttrs>([&] { InitializeOpenSSL(false, missing); });
    if (!CryptoLibraryName().empty()) failures += "a library was loaded; ";
    failures += ExpectThrows<OpenSSLNotInitialized>([] { RequireOpenSSLInitialized(); });
    // Once bound, a later start-up does not look at the location again.
    InitializeOpenSSL(false);
    InitializeOpenSSL(false, missing);
    failures += ExpectThrows<ORV_FIPS_mode_set_Failed>([&] { InitializeOpenSSL(true, missing); });
    return failures;
  });
}

TEST(crypto_wrapperTest, EachFailedBindRaisesItsOwnException) {
  CryptoLibraryLoadResult result;
  result.libraryPath = "/opt/lib/libcrypto.so.3";
  result.missingFunction = "ERR_get_error";
  result.errorText = "cannot open shared object file";
  const auto raise = [&](std::uint32_t status) {
    result.status = status;
    RaiseCryptoLibraryLoadFailure(result);
  };
  EXPECT_NO_THROW(raise(0));
  EXPECT_EQ(ExpectThrows<Crypto_wrapper_load_library_Failed>(
                [&] { raise(1); },
                "Dynamic library failed to load (/opt/lib/libcrypto.so.3): cannot open shared object file"),
            "");
  EXPECT_EQ(ExpectThrows<Crypto_wrapper_load_function_Failed>(
                [&] { raise(2); },
                "Failed to load crypto function 'ERR_get_error' from library '/opt/lib/libcrypto.so.3'"),
            "");
  EXPECT_EQ(ExpectThrows<Crypto_wrapper_unload_library_Failed>(
                [&] { raise(3); }, "Failed to unload dynamic library '/opt/lib/libcrypto.so.3'"),
            "");
}

TEST(crypto_wrapperTest, RefusesTheOtherModeOnceInitialized) {
  InFreshProcess([] {
    InitializeOpenSSL(false);
    std::string failures = ExpectThrows<ORV_FIPS_mode_set_Failed>([] { InitializeOpenSSL(true); });
    InitializeOpenSSL(false);  // the same mode again is no error
    if (Crypto::EVP_default_properties_is_fips_enabled(nullptr) != 0) failures += "FIPS enabled";
    return failures;
  });
}

TEST(crypto_wrapperTest, FIPSWithoutTheProviderNamesIt) {
  if (std::filesystem::exists(DirectoryOf("libcrypto.so.3") + "/ossl-modules/fips.so"))
    GTEST_SKIP() << "a FIPS provider is installed";
  InFreshProcess([] {
    std::string failures = ExpectThrows<ORV_FIPS_mode_set_Failed>([] { InitializeOpenSSL(true); });
    try {
      InitializeOpenSSL(true);
      failures += "second request not refused";
    } catch (const ORV_FIPS_mode_set_Failed&) {
    }
    // The library stays usable in the mode it runs in.
    InitializeOpenSSL(false);
    return failures;
  });
  InFreshProcess([] {
    try {
      InitializeOpenSSL(true);
    } catch (const ORV_FIPS_mode_set_Failed& error) {
      const std::string message = error.what();
      if (message.find("FIPS provider \"fips\" is not installed") == std::string::npos) return "message " + message;
      return std::string();
    }
    return std::string("nothing thrown");
  });
}

}  // namespace
