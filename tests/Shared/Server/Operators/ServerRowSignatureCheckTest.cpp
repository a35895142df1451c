#include "Shared/Server/Operators/ServerRowSignatureCheck.h"

#include "Shared/Database/Queries/ActionSiteDocuments.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"
#include "tests/Shared/Server/SignedRowDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ServerRowSignatureCheckTest : public SignedRowDatabaseTest {
protected:
  // Operator 7 with management rights, its row signed over the ID, the
  // rights and their time.
  void SetUp() override {
    SignedRowDatabaseTest::SetUp();
    AddOperator(7, "seven");
    const DateTime modified(Date(2, 1, 2021), TimeOfDay(3, 4, 5), TimeZone());
    const SignedFieldMap fields{
        {0, IntDigest(7)},
        {25, TextDigest("rights of seven")},
        {26, Digest([&](DataWriter& writer) { WriteDateTime(writer, modified); })},
    };
    Run("UPDATE USERINFO SET ManagementRightsSMIME = 'rights of seven', ManagementRightsModified = "
        "'2021-01-02 03:04:05', SignedData = " + SignedLiteral(fields) + " WHERE UserID = 7");
  }

  // The check's answer for the one row, and what it logged to "critical".
  bool Check(bool verify, std::vector<std::string>& lines) {
    auto* writer = new RecordingLogWriter({"critical"});
    const LoggingThreadScope loggingThread;
    const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
    const std::vector<StoredSiteDocument> rows = ReadManagementRightsDocuments(*connection_);
    EXPECT_EQ(rows.size(), 1u);
    ServerRowSignatureCheck check(*loader_, verify);
    const bool signedRow = check.IsManagementRightsRowSigned(rows.at(0));
    lines = writer->Formatted();
    return signedRow;
  }
};

TEST_F(ServerRowSignatureCheckTest, AnIntactRowPasses) {
  std::vector<std::string> lines;
  EXPECT_TRUE(Check(true, lines));
  EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(ServerRowSignatureCheckTest, ARowChangedBehindTheServersBackIsRefusedAndLogged) {
  const struct {
    const char* change;
    const char* attribute;  // null: the signature itself fails
    bool passesUnjudged;    // without the server's signing setting
  } cases[] = {
      {"ManagementRightsSMIME = 'rights of everyone'", "managementRightsSMIME", true},
      {"ManagementRightsModified = '2022-01-02 03:04:05'", "ManagementRightsModified", true},
      {"UserID = 8", "id", true},
      {"SignedData = NULL", nullptr, true},
      {"SignedData = 'not a signature'", nullptr, false},  // no signed message at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Run("BEGIN");
    Run(std::string("UPDATE USERINFO SET ") + c.change);
    std::vector<std::string> lines;
    EXPECT_FALSE(Check(true, lines));
    ASSERT_EQ(lines.size(), 1u);
    const std::string id = std::string(c.change) == "UserID = 8" ? "8" : "7";
    EXPECT_EQ(lines[0].rfind("Management rights of operator " + id + " not propagated: ", 0), 0u) << lines[0];
    if (c.attribute != nullptr) {
      EXPECT_NE(lines[0].find(std::string("attribute '") + c.attribute + "'"), std::string::npos) << lines[0];
    }
    EXPECT_EQ(Check(false, lines), c.passesUnjudged);
    Run("ROLLBACK");
  }
}

}  // namespace
