#include "Shared/Portable/Auth/PrincipalName.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace {

std::optional<AutoUString<UTF8>> Text(const char* text) {
  if (text == nullptr) return std::nullopt;
  return AutoUString<UTF8>(UTF8Ref(std::string_view(text)));
}

TEST(PrincipalName, TextNeedsClassAndHostAndAddsPortAndServiceName) {
  struct Case {
    const char* serviceClass;
    const char* host;
    std::optional<std::uint16_t> port;
    const char* serviceName;
    const char* expected;  // null: no text
  } cases[] = {
      {"Calyth", "server.example.com", std::nullopt, nullptr, "Calyth/server.example.com"},
      {"Calyth", "server.example.com", 52311, nullptr, "Calyth/server.example.com:52311"},
      {"Calyth", "server.example.com", std::nullopt, "orv", "Calyth/server.example.com/orv"},
      {"Calyth", "server", 0, "orv", "Calyth/server:0/orv"},
      {"Calyth", "server", 65535, nullptr, "Calyth/server:65535"},
      {"Calyth", nullptr, 80, "orv", nullptr},
      {nullptr, "server.example.com", std::nullopt, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    PrincipalName name;
    name.serviceClass = Text(c.serviceClass);
    name.host = Text(c.host);
    name.port = c.port;
    name.serviceName = Text(c.serviceName);
    name.owner = Text("FILE:/etc/krb5.keytab");  // never part of the text
    const std::optional<AutoUString<UTF8>> text = name.ToText();
    if (c.expected == nullptr) {
      EXPECT_FALSE(text.has_value()) << text->Ref().ToStdString();
      try {
        name.ToTextChecked();
        ADD_FAILURE() << "no error for a name without class or host";
      } catch (const PrincipalNameError& failure) {
        EXPECT_STREQ(failure.what(), "PrincipalNameError");
      }
    } else {
      ASSERT_TRUE(text.has_value()) << c.expected;
      EXPECT_EQ(text->Ref().ToStdString(), c.expected);
      EXPECT_EQ(name.ToTextChecked().Ref().ToStdString(), c.expected);
    }
  }
}

TEST(PrincipalName, ForThisComputerNamesTheServerClassOnTheHost) {
  const PrincipalName name = PrincipalName::ForThisComputer();
  ASSERT_TRUE(name.serviceClass && name.host);
  EXPECT_EQ(name.serviceClass->Ref().ToStdString(), "Calyth");
  EXPECT_FALSE(name.port || name.serviceName || name.owner);
  EXPECT_EQ(name.ToTextChecked().Ref().ToStdString(), "Calyth/" + name.host->Ref().ToStdString());

  // The fully qualified name begins with the computer's own host name.
  char hostName[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(gethostname(hostName, sizeof hostName - 1), 0);
  const std::string shortName = std::string(hostName).substr(0, std::string(hostName).find('.'));
  const std::string host = name.host->Ref().ToStdString();
  EXPECT_TRUE(EqualsIgnoringCase(UTF8Ref(host.substr(0, host.find('.'))), UTF8Ref(shortName)))
      << host << " vs " << hostName;
}

}  // namespace
