#include "Shared/Portable/Platform/DataProtection.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <latch>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

ConstData DataOf(const Bytes& bytes) { return ConstData(bytes.data(), bytes.size()); }
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

unsigned PermissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every test gets its own key file in a fresh directory; "keys/" does not
// exist yet, so the first sealing also makes the directory.
class DataProtectionTest : public ::testing::Test {
protected:
  std::string KeyDirectory() const { return directory_.Join("keys"); }
  std::string KeyPath() const { return directory_.Join("keys/machine.key"); }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable keyPath_{MachineKeyPathVariable, directory_.Join("keys/machine.key")};
};

TEST_F(DataProtectionTest, SealedBytesOpenToWhatWasSealed) {
  Bytes binary(1000);
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7);
  for (const Bytes& plain : {Bytes{}, BytesOf("a"), BytesOf("correct horse battery staple"), binary}) {
    const Bytes sealed = ProtectData(DataOf(plain));
    ASSERT_EQ(sealed.size(), ProtectedDataOverhead + plain.size());
    EXPECT_EQ(sealed[0], ProtectedDataVersion);
    EXPECT_TRUE(HasProtectedDataLayout(DataOf(sealed)));
    if (plain.size() > 4) {
      EXPECT_FALSE(ConstData::Contains(DataOf(sealed), DataOf(plain)));
    }
    EXPECT_EQ(UnprotectData(DataOf(sealed)), plain);
    // A fresh nonce every time.
    EXPECT_NE(ProtectData(DataOf(plain)), sealed);
  }
}

TEST_F(DataProtectionTest, AlteredOrShortenedDataIsRefused) {
  const Bytes plain = BytesOf("the database password");
  const Bytes sealed = ProtectData(DataOf(plain));
  const std::size_t ciphertext = 1 + ProtectedDataNonceLength;
  const std::size_t tag = sealed.size() - ProtectedDataTagLength;

  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
  } cases[] = {
      {"version 2", [](Bytes& b) { b[0] = 2; }},
      {"version 0", [](Bytes& b) { b[0] = 0; }},
      {"nonce byte flipped", [](Bytes& b) { b[1] ^= 0x01; }},
      {"ciphertext byte flipped", [=](Bytes& b) { b[ciphertext + 3] ^= 0x80; }},
      {"tag byte flipped", [=](Bytes& b) { b[tag + 15] ^= 0x01; }},
      {"last byte cut", [](Bytes& b) { b.pop_back(); }},
      {"cut to the tag", [=](Bytes& b) { b.erase(b.begin() + static_cast<long>(ciphertext), b.begin() + static_cast<long>(tag)); }},
      {"cut below the overhead", [](Bytes& b) { b.resize(ProtectedDataOverhead - 1); }},
      {"nothing left", [](Bytes& b) { b.clear(); }},
      {"byte appended", [](Bytes& b) { b.push_back(0); }},
  };
  for (const Case& c : cases) {
    Bytes changed = sealed;
    c.change(changed);
    EXPECT_THROW(UnprotectData(DataOf(changed)), ProtectedDataRejected) << c.what;
  }
  EXPECT_EQ(UnprotectData(DataOf(sealed)), plain);
}

TEST_F(DataProtectionTest, DataSealedUnderAnotherKeyIsRefused) {
  const Bytes sealed = ProtectData(DataOf(BytesOf("secret")));

  TemporaryDirectory other;
  const ScopedEnvironmentVariable otherKey(MachineKeyPathVariable, other.Join("machine.key"));
  // Opening never makes a key: nothing sealed before could open under it.
  EXPECT_THROW(UnprotectData(DataOf(sealed)), FileNotFoundError);
  EXPECT_TRUE(NamesIn(other.Path()).empty());

  ProtectData(DataOf(BytesOf("x")));  // makes the other machine's key
  EXPECT_THROW(UnprotectData(DataOf(sealed)), ProtectedDataRejected);
}

TEST_F(DataProtectionTest, KeyFileIsMadeOwnerOnlyOnFirstUseAndKept) {
  const Bytes sealed = ProtectData(DataOf(BytesOf("first")));
  EXPECT_EQ(PermissionsOf(KeyPath()), 0600u);
  const std::string key = ReadTestFile(KeyPath());
  EXPECT_EQ(key.size(), MachineKeyLength);
  EXPECT_EQ(NamesIn(KeyDirectory()), std::vector<std::string>{"machine.key"});  // no temporary left

  const Bytes later = ProtectData(DataOf(BytesOf("second")));
  EXPECT_EQ(ReadTestFile(KeyPath()), key);
  EXPECT_EQ(UnprotectData(DataOf(sealed)), BytesOf("first"));
  EXPECT_EQ(UnprotectData(DataOf(later)), BytesOf("second"));
}

TEST_F(DataProtectionTest, KeyFilesThatOthersCouldUseOrThatAreMalformedAreRefused) {
  const Bytes sealed = ProtectData(DataOf(BytesOf("secret")));
  const std::string good = ReadTestFile(KeyPath());
  std::filesystem::remove(KeyPath());

  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"readable by all", [&](const std::string& p) { WriteTestFile(p, good); chmod(p.c_str(), 0644); }},
      {"readable by the group", [&](const std::string& p) { WriteTestFile(p, good); chmod(p.c_str(), 0640); }},
      {"writable by others", [&](const std::string& p) { WriteTestFile(p, good); chmod(p.c_str(), 0602); }},
      {"31 bytes", [&](const std::string& p) { WriteTestFile(p, good.substr(1)); chmod(p.c_str(), 0600); }},
      {"33 bytes", [&](const std::string& p) { WriteTestFile(p, good + "x"); chmod(p.c_str(), 0600); }},
      {"empty", [&](const std::string& p) { WriteTestFile(p, ""); chmod(p.c_str(), 0600); }},
      {"a directory", [&](const std::string& p) { std::filesystem::create_directory(p); chmod(p.c_str(), 0700); }},
  };
  for (const Case& c : cases) {
    c.make(KeyPath());
    EXPECT_THROW(ProtectData(DataOf(BytesOf("x"))), MachineKeyUnusable) << c.what;
    EXPECT_THROW(UnprotectData(DataOf(sealed)), MachineKeyUnusable) << c.what;
    std::filesystem::remove(KeyPath());
  }

  // A symbolic link to a proper key file is not followed.
  const std::string target = directory_.Join("elsewhere.key");
  WriteTestFile(target, good);
  chmod(target.c_str(), 0600);
  std::filesystem::create_symlink(target, KeyPath());
  EXPECT_THROW(UnprotectData(DataOf(sealed)), FileIOError);
  EXPECT_THROW(ProtectData(DataOf(BytesOf("x"))), FileIOError);
  std::filesystem::remove(KeyPath());

  // The proper file in its place opens what was sealed.
  WriteTestFile(KeyPath(), good);
  chmod(KeyPath().c_str(), 0600);
  EXPECT_EQ(UnprotectData(DataOf(sealed)), BytesOf("secret"));
}

TEST_F(DataProtectionTest, ThreadsMakingTheKeyAtOnceAllUseOneKey) {
  constexpr int Rounds = 20;
  constexpr int Threads = 8;
  for (int round = 0; round < Rounds; ++round) {
    std::filesystem::remove_all(KeyDirectory());
    std::vector<Bytes> sealed(Threads);
    std::vector<std::string> failures(Threads);
    std::latch start(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        try {
          sealed[static_cast<std::size_t>(t)] = ProtectData(DataOf(BytesOf("text " + std::to_string(t))));
        } catch (const std::exception& e) {
          failures[static_cast<std::size_t>(t)] = e.what();
        }
      });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < Threads; ++t) {
      ASSERT_EQ(failures[static_cast<std::size_t>(t)], "") << "round " << round;
      // Sealed under the key that stayed on disk.
      EXPECT_EQ(UnprotectData(DataOf(sealed[static_cast<std::size_t>(t)])), BytesOf("text " + std::to_string(t)));
    }
    EXPECT_EQ(NamesIn(KeyDirectory()), std::vector<std::string>{"machine.key"});
  }
}

TEST(MachineKeyPath, ComesFromTheEnvironmentOrTheDefault) {
  {
    const ScopedEnvironmentVariable set(MachineKeyPathVariable, "/tmp/some.key");
    EXPECT_EQ(MachineKeyPath(), "/tmp/some.key");
  }
  const ScopedEnvironmentVariable empty(MachineKeyPathVariable, "");
  EXPECT_EQ(MachineKeyPath(), DefaultMachineKeyPath);
}

}  // namespace
