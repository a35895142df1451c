#include "Shared/Portable/Net/HTTPServerConfiguration.h"

#include "Shared/Portable/Net/ParseIPAddress.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class HTTPServerConfigurationTest : public TemporaryHive {
protected:
  static void Store(const std::string& section, const std::string& name, const std::string& value) {
    StoreValue("Software\\Orvane\\HestralClient\\Settings\\Client\\_ORVRelay_" + section + "_" + name, "value", REG_SZ,
               TextBytes(value));
  }
};

TEST_F(HTTPServerConfigurationTest, KeepsTheDefaultsWithoutSettings) {
  const HTTPServerConfiguration configuration("ORVRelay");
  EXPECT_TRUE(configuration.enabled);
  EXPECT_EQ(configuration.port, 52311);
  EXPECT_EQ(configuration.maxConnections, 2048u);
  EXPECT_EQ(configuration.maxRequestLineLength, 32768);
  EXPECT_EQ(configuration.readTimeOutMicroseconds, 60'000'000);
  EXPECT_EQ(configuration.writeTimeOutMicroseconds, 300'000'000);
  EXPECT_EQ(configuration.serverRoot.Path().ToStdString(), "wwwroot");
  EXPECT_FALSE(configuration.useTLS);
  EXPECT_FALSE(configuration.allowTLSMixedMode);
  EXPECT_EQ(configuration.tlsCipherList.ToStdString(), "HIGH:!ADH:!AECDH:!kDH:!kECDH:!PSK:!SRP");
  EXPECT_FALSE(configuration.requestLogDirectory.has_value());
  EXPECT_TRUE(configuration.useKeepAlive);
  EXPECT_TRUE(configuration.fileServing);
  EXPECT_EQ(configuration.dynamicThrottlePercentage, 0.0);
  EXPECT_FALSE(configuration.relayEnabled);
  EXPECT_EQ(configuration.relayThreads, 4);
  EXPECT_EQ(configuration.relayUsageDatabase.Path().ToStdString(), "Usage.db");
}

TEST_F(HTTPServerConfigurationTest, ReadsEachKindOfValue) {
  Store("HTTPServer", "PortNumber", "8080");
  Store("HTTPServer", "UseSSLFlag", "2");
  Store("HTTPServer", "ReadTimeOut", "5");
  Store("HTTPServer", "DynamicThrottlePercentage", "75");
  Store("HTTPServer", "ServerRootPath", "/srv/www\\");
  Store("HTTPServer", "HttpLogDirectoryPath", "/var/log/http/");
  Store("EDR", "IsEnabled", "1");
  Store("EDR", "MaxConnections", "12");
  HTTPServerConfiguration configuration("ORVRelay");
  EXPECT_EQ(configuration.port, 8080);
  EXPECT_TRUE(configuration.useTLS);
  EXPECT_EQ(configuration.readTimeOutMicroseconds, 5'000'000);
  EXPECT_DOUBLE_EQ(configuration.dynamicThrottlePercentage, 0.75);
  EXPECT_EQ(configuration.serverRoot.Path().ToStdString(), "/srv/www");
  ASSERT_TRUE(configuration.requestLogDirectory.has_value());
  EXPECT_EQ(configuration.requestLogDirectory->Path().ToStdString(), "/var/log/http");
  EXPECT_TRUE(configuration.relayEnabled);
  EXPECT_EQ(configuration.relayMaxConnections, 12);
  EXPECT_EQ(configuration.maxConnections, 2048u);

  // Values that are gone leave the fields as they were; an empty log
  // directory means no request log.
  Store("HTTPServer", "HttpLogDirectoryPath", "");
  configuration.Read("OtherApplication");
  EXPECT_EQ(configuration.readTimeOutMicroseconds, 5'000'000);
  EXPECT_DOUBLE_EQ(configuration.dynamicThrottlePercentage, 0.75);
  EXPECT_EQ(configuration.port, 8080);
  EXPECT_FALSE(configuration.requestLogDirectory.has_value());
}

TEST(RequestLogTest, NamesAndFormatsLines) {
  EXPECT_EQ(RequestLogFileName(2024, 1, 2).ToStdString(), "20240102.log");
  // 2024-01-02 03:04:05 as local seconds.
  const std::int64_t local = 1704164645;
  EXPECT_EQ(FormatRequestLogLine(local, 3600, UTF8Ref("GET"), UTF8Ref("/masthead"), ParseIPAddress(UTF8Ref("10.1.2.3")))
                .ToStdString(),
            "2024-01-02 03:04:05 +0100 -- 10.1.2.3 GET /masthead\n");
  EXPECT_EQ(FormatRequestLogLine(local, -(5 * 3600 + 30 * 60), UTF8Ref("POST"), UTF8Ref("/a"),
                                 ParseIPAddress(UTF8Ref("::1")))
                .ToStdString(),
            "2024-01-02 03:04:05 -0530 -- ::1 POST /a\n");
}

TEST(RequestLogTest, PurgesOnlyExpiredAndFutureLogs) {
  TemporaryDirectory directory;
  const auto make = [&](const std::string& name) { std::ofstream(directory.Join(name)) << "x"; };
  for (const char* name : {"20240101.log", "20240102.LOG", "20240108.log", "20240110.log", "2024011.log", "notes.txt",
                           "20240231.log", "abcdefgh.log"})
    make(name);
  std::filesystem::create_directory(directory.Join("20231201.log"));
  const auto exists = [&](const std::string& name) { return std::filesystem::exists(directory.Join(name)); };

  PurgeRequestLogsOn(directory.Location(), 7, 2024, 1, 8);
  EXPECT_TRUE(exists("20240101.log"));
  EXPECT_FALSE(exists("20240110.log"));  // dated after today

  PurgeRequestLogsOn(directory.Location(), 7, 2024, 1, 9);
  EXPECT_FALSE(exists("20240101.log"));
  EXPECT_TRUE(exists("20240102.LOG"));
  EXPECT_TRUE(exists("20240108.log"));
  for (const char* untouched : {"2024011.log", "notes.txt", "20240231.log", "abcdefgh.log", "20231201.log"})
    EXPECT_TRUE(exists(untouched)) << untouched;
}

class RequestLogWritingTest : public TemporaryHive {};

TEST_F(RequestLogWritingTest, AppendsMaskedLinesToTodaysFile) {
  TemporaryDirectory logs;
  HTTPServerConfiguration configuration("ORVRelay");
  configuration.requestLogDirectory = logs.Location();
  const IPAddress client = ParseIPAddress(UTF8Ref("10.1.2.3"));
  configuration.WriteRequestLog(UTF8Ref("GET"), UTF8Ref("/login?user=a&Password=secret"), client);
  configuration.WriteRequestLog(UTF8Ref("POST"), UTF8Ref("/b"), client);

  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(logs.Path()))
    files.push_back(entry.path().filename().string());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].size(), 12u);
  std::ifstream file(logs.Join(files[0]));
  std::string first;
  std::string second;
  std::getline(file, first);
  std::getline(file, second);
  ASSERT_GT(first.size(), 26u);
  EXPECT_EQ(first.substr(19, 1), " ");
  EXPECT_EQ(first.substr(25), " -- 10.1.2.3 GET /login?user=a&Password=XXXXX");
  EXPECT_EQ(second.substr(25), " -- 10.1.2.3 POST /b");

  // A directory that does not exist is not made, and nothing fails.
  configuration.requestLogDirectory = FileLocation(UTF8Ref(logs.Join("missing")));
  configuration.WriteRequestLog(UTF8Ref("GET"), UTF8Ref("/"), client);
  EXPECT_FALSE(std::filesystem::exists(logs.Join("missing")));
}

}  // namespace
