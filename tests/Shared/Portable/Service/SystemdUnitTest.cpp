#include "Shared/Portable/Service/SystemdUnit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SystemdUnit, TextRunsTheProgramWithoutSwitchesAndCountsStatusOneAsSuccess) {
  EXPECT_EQ(MakeSystemdUnitText("Orvane Hestral Server", "/opt/hestral/bin/Kormant", "hestral"),
            "[Unit]\n"
            "Description=Orvane Hestral Server\n"
            "\n"
            "[Service]\n"
            "Type=simple\n"
            "ExecStart=\"/opt/hestral/bin/Kormant\"\n"
            "User=hestral\n"
            "SuccessExitStatus=1\n"
            "\n"
            "[Install]\n"
            "WantedBy=multi-user.target\n");
  // Without an account the service runs as root: no User= line.
  EXPECT_EQ(MakeSystemdUnitText("Server", "/bin/server", ""),
            "[Unit]\nDescription=Server\n\n[Service]\nType=simple\nExecStart=\"/bin/server\"\n"
            "SuccessExitStatus=1\n\n[Install]\nWantedBy=multi-user.target\n");
}

TEST(SystemdUnit, ProgramPathAndDescriptionKeepTheirMeaning) {
  const std::string text = MakeSystemdUnitText("100% up", "/opt/my dir/a\"b\\c$HOME%n", "");
  EXPECT_NE(text.find("Description=100%% up\n"), std::string::npos);
  EXPECT_NE(text.find("ExecStart=\"/opt/my dir/a\\\"b\\\\c$$HOME%%n\"\n"), std::string::npos);
}

TEST(SystemdUnit, RefusesValuesThatWouldChangeTheUnit) {
  EXPECT_THROW(MakeSystemdUnitText("Server\nExecStartPre=/bin/evil", "/bin/server", ""), ImproperSystemdUnitValue);
  EXPECT_THROW(MakeSystemdUnitText("Server", "/bin/server\r", ""), ImproperSystemdUnitValue);
  for (const char* account : {"root\nExecStartPre=/bin/evil", "a b", "%u", "-rf", "", "x/y",
                              "abcdefghijklmnopqrstuvwxyz0123456789"}) {
    EXPECT_FALSE(IsPlainAccountName(UTF8Ref(std::string_view(account)))) << account;
  }
  for (const char* account : {"hestral", "svc_user-1", "Host.Name", "machine$", "_x"}) {
    EXPECT_TRUE(IsPlainAccountName(UTF8Ref(std::string_view(account)))) << account;
  }
  EXPECT_THROW(MakeSystemdUnitText("Server", "/bin/server", "a b"), ImproperServiceAccount);
}

TEST(SystemdUnit, UnitNameIsTheServiceNameWithItsSuffix) {
  EXPECT_EQ(SystemdUnitName("Kormant"), "Kormant.service");
  EXPECT_EQ(SystemdUnitName("relay-2_x.y:z"), "relay-2_x.y:z.service");
  for (const char* name : {"", "../etc/passwd", "a b", "a/b", "a\nb"}) {
    EXPECT_THROW(SystemdUnitName(UTF8Ref(std::string_view(name))), ImproperServiceName) << name;
  }
}

TEST(SystemdUnit, FileIsWrittenOnceAndNeverReplaced) {
  char directoryTemplate[] = "/tmp/SystemdUnitTest.XXXXXX";
  ASSERT_NE(::mkdtemp(directoryTemplate), nullptr);
  const std::filesystem::path directory = directoryTemplate;
  const std::string path = (directory / "Kormant.service").string();

  WriteNewSystemdUnitFile(path, "first\n");
  EXPECT_EQ(ReadFile(path), "first\n");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);

  EXPECT_THROW(WriteNewSystemdUnitFile(path, "second\n"), SystemdUnitExists);
  EXPECT_EQ(ReadFile(path), "first\n");
  // No temporary file is left behind, whether the write succeeded or not.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()), 1);

  EXPECT_ANY_THROW(WriteNewSystemdUnitFile((directory / "missing" / "x.service").string(), "text"));
  std::filesystem::remove_all(directory);
}

}  // namespace
