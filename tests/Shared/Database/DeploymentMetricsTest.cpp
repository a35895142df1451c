#include "Shared/Database/DeploymentMetrics.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Registry/RegistryValues.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Support/ScopedEnvironmentVariable.h"
#include "tests/Support/SchemaTestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr char MaxSizeKey[] =
    "SOFTWARE\\Wow6432Node\\Orvane\\HestralClient\\Settings\\Client\\_Hestral Server_MetricsCollection_MaxSize";

DeploymentMetrics Record(const std::string& tag, const std::string& metrics, DateTime lastChanged = {}) {
  return DeploymentMetrics{AutoUString<UTF8>(UTF8Ref(tag)), lastChanged, metrics};
}

std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const DeploymentMetricsRefused& refused) {
    return refused.what();
  }
  return "not refused";
}

class DeploymentMetricsTest : public SchemaDatabaseTest {
protected:
  void SetUp() override {
    SchemaDatabaseTest::SetUp();
    connection_ = Connect();
  }
  static void SetMaxSize(const std::string& text) {
    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, UTF8Ref(MaxSizeKey), UTF8Ref("value"), UTF8Ref(text)));
  }

  TemporaryDirectory directory_;
  ScopedEnvironmentVariable hive_{"ORV_REGISTRY", directory_.Join("registry.db")};
  std::unique_ptr<DatabaseConnection> connection_;
};

TEST_F(DeploymentMetricsTest, RowsAreStoredReplacedAndReadBack) {
  EXPECT_TRUE(GetAllDeploymentMetrics(*connection_).empty());
  EXPECT_THROW(GetDeploymentMetrics(*connection_, UTF8Ref("platform")), NothingReturnedFromQuery);

  const DateTime first(Date(1, 3, 2026), TimeOfDay(10, 20, 30), TimeZone());
  const DateTime second(Date(2, 3, 2026), TimeOfDay(11, 0, 0), TimeZone());
  const std::string longTag(64, 't');
  SetDeploymentMetrics(*connection_, Record("platform", "{\"a\":1}", first));
  SetDeploymentMetrics(*connection_, Record(longTag, "[]", first));
  SetDeploymentMetrics(*connection_, Record("platform", "{\"a\":2,\"b\":\"\\u00e9\"}", second));

  const DeploymentMetrics platform = GetDeploymentMetrics(*connection_, UTF8Ref("platform"));
  EXPECT_EQ(platform.metrics, "{\"a\":2,\"b\":\"\\u00e9\"}");
  EXPECT_TRUE(platform.lastChanged.Equals(second));
  EXPECT_EQ(GetDeploymentMetrics(*connection_, UTF8Ref(longTag)).metrics, "[]");

  const std::vector<DeploymentMetrics> all = GetAllDeploymentMetrics(*connection_);
  ASSERT_EQ(all.size(), 2u);
  for (const DeploymentMetrics& row : all) {
    if (row.tag.ToStdString() == "platform") {
      EXPECT_TRUE(row.lastChanged.Equals(second));
      EXPECT_EQ(row.metrics, platform.metrics);
    } else {
      EXPECT_EQ(row.tag.ToStdString(), longTag);
      EXPECT_TRUE(row.lastChanged.Equals(first));
    }
  }
}

TEST_F(DeploymentMetricsTest, TagsOverSixtyFourBytesAreRefused) {
  const std::string tooLong(65, 't');
  std::string twoByteCharacters;
  for (int i = 0; i < 33; ++i) twoByteCharacters += "\xc3\xa9";  // 33 characters, 66 bytes
  for (const std::string& tag : {tooLong, twoByteCharacters}) {
    EXPECT_EQ(Message([&] { SetDeploymentMetrics(*connection_, Record(tag, "{}")); }),
              "Tag must be less than 64 charaters.");
    EXPECT_EQ(Message([&] { GetDeploymentMetrics(*connection_, UTF8Ref(tag)); }),
              "Tag must be less than 64 charaters.");
  }
  EXPECT_TRUE(GetAllDeploymentMetrics(*connection_).empty());
}

// A JSON text of exactly `size` bytes.
std::string DocumentOfSize(std::size_t size) { return "\"" + std::string(size - 2, 'x') + "\""; }

TEST_F(DeploymentMetricsTest, DocumentsAreLimitedByMaxSize) {
  EXPECT_EQ(GetMetricsMaxSizeMB(), 1u);
  SetDeploymentMetrics(*connection_, Record("exact", DocumentOfSize(1048576)));
  EXPECT_EQ(GetDeploymentMetrics(*connection_, UTF8Ref("exact")).metrics.size(), 1048576u);
  EXPECT_EQ(Message([&] { SetDeploymentMetrics(*connection_, Record("over", DocumentOfSize(1048577))); }),
            "Metrics exceed 1 MB.");
  EXPECT_THROW(GetDeploymentMetrics(*connection_, UTF8Ref("over")), NothingReturnedFromQuery);

  const struct {
    const char* setting;
    std::uint32_t megabytes;
  } cases[] = {{"0", 1}, {"many", 1}, {"2", 2}, {"5000", 5000}};
  for (const auto& c : cases) {
    SetMaxSize(c.setting);
    EXPECT_EQ(GetMetricsMaxSizeMB(), c.megabytes) << c.setting;
  }
  SetMaxSize("2");
  EXPECT_EQ(Message([&] { SetDeploymentMetrics(*connection_, Record("over", DocumentOfSize(2097153))); }),
            "Metrics exceed 2 MB.");
}

TEST_F(DeploymentMetricsTest, DocumentsThatAreNoJSONAreRefused) {
  for (const std::string& document : {std::string(""), std::string("{\"a\":"), std::string("1,\"injected\":2"),
                                      std::string("{}garbage")}) {
    EXPECT_EQ(Message([&] { SetDeploymentMetrics(*connection_, Record("platform", document)); }),
              "Metrics must be a JSON text.")
        << document;
  }
  EXPECT_TRUE(GetAllDeploymentMetrics(*connection_).empty());
}

TEST(DeploymentMetricsJSONTest, MetricsAreInsertedAsJSONNotAsAString) {
  AutoUString<UTF8> text;
  {
    UStringReceiver<AutoUString<UTF8>> receiver(text);
    JSONWriter writer(receiver);
    writer.StartDocument();
    WriteDeploymentMetricsJSON(
        writer, Record("plat\"form", "{\"cpu\":[1,2]}", DateTime(Date(5, 1, 2026), TimeOfDay(8, 9, 10), TimeZone())));
    writer.EndDocument();
  }
  EXPECT_EQ(text.ToStdString(),
            "{\"tag\":\"plat\\\"form\",\"metrics\":{\"cpu\":[1,2]},\"lastChanged\":\"Mon, 05 Jan 2026 08:09:10 +0000\"}");
}

TEST(DeploymentMetricsUpsertTest, ServerTextsAreKeptWordForWord) {
  EXPECT_EQ(DeploymentMetricsUpsert::SQLServer.size(), 299u);
  EXPECT_TRUE(DeploymentMetricsUpsert::SQLServer.ends_with("values ( V.Tag, V.LastChanged, V.Metrics );"));
  EXPECT_EQ(DeploymentMetricsUpsert::Relda.size(), 379u);
  EXPECT_TRUE(DeploymentMetricsUpsert::Relda.starts_with(
      "merge into DEPLOYMENT_METRICS as M using table (values (cast(? as VARCHAR(64)), cast(? as TIMESTAMP), "
      "cast(? as BLOB(2G)))) V(p_Tag, p_LastChanged, p_Metrics)"));
}

}  // namespace
