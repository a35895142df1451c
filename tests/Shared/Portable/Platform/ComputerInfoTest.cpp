#include "Shared/Portable/Platform/ComputerInfo.h"

#include "Shared/Portable/Exceptions/WindowsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <string_view>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

std::string Text(const AutoUString<UTF8>& text) { return text.ToStdString(); }

TEST(ComputerInfo, NameFormsComeFromTheHostNameAndItsCanonicalName) {
  struct Case {
    std::string_view host;
    std::string_view canonical;
    std::string_view netBIOS;
    std::string_view hostName;
    std::string_view domain;
    std::string_view fullName;
  };
  const Case cases[] = {
      {"srv01", "srv01.corp.example.com", "SRV01", "srv01", "corp.example.com", "srv01.corp.example.com"},
      {"srv01", "SRV01.Corp.Example.com.", "SRV01", "SRV01", "Corp.Example.com", "SRV01.Corp.Example.com"},
      {"srv01.lab.example", "other.example", "SRV01", "srv01", "lab.example", "srv01.lab.example"},
      {"srv01", "", "SRV01", "srv01", "", "srv01"},
      {"srv01", "srv01", "SRV01", "srv01", "", "srv01"},
      {"srv01", "srv01.", "SRV01", "srv01", "", "srv01"},
      {"srv01", "srv012.example.com", "SRV01", "srv01", "", "srv01"},
      {"srv01", "localhost", "SRV01", "srv01", "", "srv01"},
      {"a-very-long-server-name", "", "A-VERY-LONG-SER", "a-very-long-server-name", "", "a-very-long-server-name"},
  };
  for (const auto& c : cases) {
    const auto form = [&](COMPUTER_NAME_FORMAT type) {
      return Text(ComputerNameFromHostNames(type, UTF8Ref(c.host), UTF8Ref(c.canonical)));
    };
    EXPECT_EQ(form(ComputerNameNetBIOS), c.netBIOS) << c.host << " " << c.canonical;
    EXPECT_EQ(form(ComputerNameDnsHostname), c.hostName) << c.host << " " << c.canonical;
    EXPECT_EQ(form(ComputerNameDnsDomain), c.domain) << c.host << " " << c.canonical;
    EXPECT_EQ(form(ComputerNameDnsFullyQualified), c.fullName) << c.host << " " << c.canonical;
    EXPECT_EQ(form(ComputerNamePhysicalNetBIOS), c.netBIOS);
    EXPECT_EQ(form(ComputerNamePhysicalDnsHostname), c.hostName);
    EXPECT_EQ(form(ComputerNamePhysicalDnsDomain), c.domain);
    EXPECT_EQ(form(ComputerNamePhysicalDnsFullyQualified), c.fullName);
  }
}

TEST(ComputerInfo, TheComputerNameIsThisMachinesHostName) {
  char host[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const std::string_view hostName(host);
  const std::string shortName(hostName.substr(0, hostName.find('.')));

  EXPECT_EQ(Text(ComputerName(ComputerNameDnsHostname)), shortName);
  const std::string fullName = Text(ComputerName(ComputerNameDnsFullyQualified));
  EXPECT_TRUE(fullName == shortName || fullName.starts_with(shortName + ".")) << fullName;
  const std::string domain = Text(ComputerName(ComputerNameDnsDomain));
  EXPECT_EQ(fullName, domain.empty() ? shortName : shortName + "." + domain);

  try {
    ComputerName(static_cast<COMPUTER_NAME_FORMAT>(8));
    ADD_FAILURE() << "an unknown name form was accepted";
  } catch (const Windows::Error& error) {
    EXPECT_EQ(error.Code(), static_cast<std::uint32_t>(EINVAL));
  }
}

TEST(ComputerInfo, KernelReleasesGiveFourPartVersions) {
  struct Case {
    std::string_view release;
    WindowsVersion version;
  };
  const Case cases[] = {
      {"6.1.0-18-amd64", {6, 1, 0, 18}},
      {"5.15.0-91-generic", {5, 15, 0, 91}},
      {"6.8.12", {6, 8, 12, 0}},
      {"6.18.44-fc-v2836", {6, 18, 44, 0}},
      {"4.19.0+", {4, 19, 0, 0}},
      {"6.10-rc3", {6, 10, 0, 0}},
      {"6.1.2.3.4", {6, 1, 2, 3}},
      {"6.4294967296.1", {6, 0, 0, 0}},
      {"linux", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const WindowsVersion version = WindowsVersionFromKernelRelease(UTF8Ref(c.release));
    EXPECT_EQ(version, c.version) << c.release;
    EXPECT_EQ(version.partCount, 4u);
  }
}

TEST(ComputerInfo, TheSystemVersionIsTheRunningKernels) {
  utsname names{};
  ASSERT_EQ(::uname(&names), 0);
  const WindowsVersion version = OSVersion();
  EXPECT_EQ(version, WindowsVersionFromKernelRelease(UTF8Ref(std::string_view(names.release))));
  EXPECT_GT(version.major, 0u);
  EXPECT_FALSE(IsWow64Process());
  EXPECT_TRUE(IsWindowsVistaOrLater());
  EXPECT_TRUE(IsWindowsVersionAtLeast(10, 0));
}

}  // namespace
