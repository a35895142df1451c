#include "Shared/Portable/Settings/ObfuscatePasswordText.h"

#include "Shared/Portable/Codecs/Base64Encoder.h"
#include "Shared/Portable/Platform/DataProtection.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ObfuscatePasswordTextTest : public ::testing::Test {
protected:
  TemporaryDirectory directory_;
  ScopedEnvironmentVariable keyPath_{MachineKeyPathVariable, directory_.Join("machine.key")};
};

std::string Obfuscated(const std::string& password) { return ObfuscatePasswordText(password).ToStdString(); }
std::string Deobfuscated(const std::string& stored) { return DeobfuscatePasswordText(stored).ToStdString(); }

TEST_F(ObfuscatePasswordTextTest, PasswordsAreStoredProtectedAndReadBack) {
  const std::vector<std::string> passwords = {"", "hunter2", "correct horse battery staple",
                                              "pässwörd {} \\ \"x\"", std::string("nul\0inside", 10)};
  for (const std::string& password : passwords) {
    const std::string stored = Obfuscated(password);
    EXPECT_TRUE(stored.starts_with(ObfuscatedValueMarker)) << stored;
    if (password.size() >= 4) {
      EXPECT_EQ(stored.find(password), std::string::npos) << stored;
    }
    EXPECT_TRUE(IsLegacyObfuscatedText(stored));
    EXPECT_EQ(Deobfuscated(stored), password);
    // Protecting the stored form again keeps it; a second protection of the
    // password itself differs but reads back the same.
    EXPECT_EQ(Obfuscated(stored), stored);
    const std::string again = Obfuscated(password);
    EXPECT_NE(again, stored);
    EXPECT_EQ(Deobfuscated(again), password);
  }
}

TEST_F(ObfuscatePasswordTextTest, TextsInNoProtectedFormReadAsThemselves) {
  for (const std::string& text : std::vector<std::string>{"", "hunter2", "{obf", "{OBF}abc", "obf}", "{ obf}"}) {
    EXPECT_FALSE(IsLegacyObfuscatedText(text)) << text;
    EXPECT_EQ(Deobfuscated(text), text);
  }
}

TEST_F(ObfuscatePasswordTextTest, OlderProtectedFormsAreRefused) {
  const std::string current = Obfuscated("secret");
  std::vector<std::uint8_t> versionTwo(ProtectedDataOverhead + 6, 0x5a);
  versionTwo[0] = 2;
  const std::string body = current.substr(std::string(ObfuscatedValueMarker).size());

  const std::vector<std::string> legacyTexts = {
           std::string("{obf}"),
           std::string("{obf}c2VjcmV0"),                                      // too short to be sealed
           std::string("{obf}not base64!"),
           std::string("{obf}") + Base64EncodeText(ConstData(versionTwo.data(), versionTwo.size())),
           std::string("{obf}") + body.substr(0, 20) + "\r\n" + body.substr(20),  // not canonical
           std::string("{obf}") + body + "AAAA",                               // text after the padding
           std::string("abc{obf}def"),
  };
  for (const std::string& legacy : legacyTexts) {
    EXPECT_TRUE(IsLegacyObfuscatedText(legacy)) << legacy;
    EXPECT_THROW(ObfuscatePasswordText(legacy), textobfuscator::LegacyObfuscationException) << legacy;
    EXPECT_THROW(DeobfuscatePasswordText(legacy), textobfuscator::LegacyDeobfuscationException) << legacy;
  }
  try {
    ObfuscatePasswordText("{obf}old");
    ADD_FAILURE() << "an older form was protected again";
  } catch (const textobfuscator::LegacyObfuscationException& e) {
    EXPECT_STREQ(e.what(), "Impossible to obfuscate legacy obfusctaed password");
  }
}

TEST_F(ObfuscatePasswordTextTest, APasswordStoredOnAnotherMachineDoesNotRead) {
  const std::string stored = Obfuscated("secret");
  TemporaryDirectory other;
  const ScopedEnvironmentVariable otherKey(MachineKeyPathVariable, other.Join("machine.key"));
  Obfuscated("makes the other key");
  EXPECT_TRUE(IsLegacyObfuscatedText(stored));
  EXPECT_THROW(DeobfuscatePasswordText(stored), ProtectedDataRejected);
}

}  // namespace
