#include "Shared/Store/Actions/ActionSettingsParameters.h"

#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Store/Actions/ActionSettings.h"
#include "tests/Support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// 2020-06-01 00:00:00 UTC.
const DateTime Reference(1590969600LL * 1000000, TimeZone());
constexpr std::int64_t Day = 86400LL * 1000000;

class ActionSettingsParametersTest : public PostgresDatabaseTest {
protected:
  // Binds `count` parameters through `bind` into a select of each one as
  // text, "NULL" for SQL NULL, and returns the row.
  std::vector<std::string> Selected(std::size_t count,
                                    const std::function<void(ODBCStatement&, SettingsParameters&, SQLUSMALLINT&)>& bind) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < count; ++i) sql += std::string(i ? ", " : "") + "coalesce(CAST(? AS text), 'NULL')";
    const std::unique_ptr<DatabaseConnection> connection = Connect();
    ODBCStatement statement(connection->GetODBCConnection());
    statement.Prepare(UTF8Ref(std::string_view(sql)));
    SettingsParameters record;
    SQLUSMALLINT number = 1;
    bind(statement, record, number);
    EXPECT_EQ(number, count + 1);
    statement.Execute();
    std::vector<std::string> row;
    if (!statement.Fetch()) return row;
    for (std::size_t i = 1; i <= count; ++i)
      row.push_back(statement.GetStringColumn(static_cast<SQLUSMALLINT>(i)).ToStdString());
    return row;
  }
};

ActionSettings SampleSettings() {
  ActionSettings s;
  s.HasTimeRange = true;
  s.TimeRangeStart = TimeOfDay(8, 30, 0);
  s.TimeRangeEnd = TimeOfDay(17, 5, 0);
  s.HasWhose = true;
  s.WhoseHeadingName.Assign(UTF8Ref("OS"));
  s.WhoseRelation.Assign(UTF8Ref("contains"));
  s.WhoseValue.Assign(UTF8Ref("Win"));
  s.Retry = true;
  s.RetryCount = 5;
  s.RetryWaitBehavior = 1;
  s.Reapply = true;
  s.HasReapplyLimit = false;
  s.ReapplyMode = 1;
  s.ActiveUserRelevance = 2;
  s.ActiveUserType = 5;
  s.ShowMessage = true;
  s.MessageTitle.Assign(UTF8Ref("T"));
  s.MessageText.Assign(UTF8Ref("M"));
  s.CancelButton = true;
  s.PostActionBehavior = 2;
  s.RestartShutdownMessageText = AutoUString<UTF8>(UTF8Ref("Bye"));
  s.PostActionDeadlineBehavior = 0;
  s.PostActionDeadlineInterval = 0;
  s.HasStartTime = true;
  s.StartOffset = Day;
  s.PreActionDeadlineOffset = Day;
  return s;
}

const std::vector<std::string> SampleConstraintColumns = {
    "0", "08:30:00", "17:05:00",                          // time zone, time range
    "0", "1", "1", "1", "1", "1", "1", "1",               // no day constraint: every day allowed
    "1", "OS", "2", "Win",                                // property constraint
    "1", "5", "1", "60",                                  // retry
    "1", "NULL", "0", "15",                               // reapply without limit, at intervals
    "0", "NULL", "1", "2", "0",                           // precache, distribution, errors, user
    "1", "T", "M", "0", "0", "1", "0", "1440", "1",       // pre-action message
    "0", "NULL", "0", "NULL",                             // confirmation, running message
    "0", "NULL", "NULL", "NULL",                          // not an offer
    "2", "NULL", "Bye", "0", "0", "1",                    // post-action
};

TEST_F(ActionSettingsParametersTest, ActionColumnsInStatementOrder) {
  const ActionSettings settings = SampleSettings();
  std::vector<std::string> expected = SampleConstraintColumns;
  // Start a day after the reference, moved back 12 hours for client local
  // time; the default end two days after; the deadline a day after.
  for (const char* column : {"2020-06-01 12:00:00", "2020-06-02", "00:00:00", "2020-06-03", "00:00:00", "2020-06-02",
                             "00:00:00"})
    expected.push_back(column);
  EXPECT_EQ(Selected(58,
                     [&](ODBCStatement& statement, SettingsParameters& record, SQLUSMALLINT& number) {
                       BindActionSettingsParameters(statement, settings, Reference, record, number);
                     }),
            expected);
}

TEST_F(ActionSettingsParametersTest, ActionColumnsWithoutStartEndOrConstraints) {
  ActionSettings settings;
  settings.HasEndTime = false;
  settings.UTCTimeZone = 1;
  settings.HasDayOfWeekConstraint = true;
  settings.DaysOfWeek = {1, 5};
  settings.IsOffer = true;
  settings.AnnounceOffer = true;
  settings.OfferCategory.Assign(UTF8Ref("Apps"));
  settings.OfferDescriptionHTML.Assign(UTF8Ref("<b>x</b>"));
  const std::vector<std::string> row =
      Selected(58, [&](ODBCStatement& statement, SettingsParameters& record, SQLUSMALLINT& number) {
        BindActionSettingsParameters(statement, settings, Reference, record, number);
      });
  ASSERT_EQ(row.size(), 58u);
  EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 11),
            (std::vector<std::string>{"1", "NULL", "NULL", "1", "0", "1", "0", "0", "0", "1", "0"}));
  EXPECT_EQ(std::vector<std::string>(row.begin() + 41, row.begin() + 45),
            (std::vector<std::string>{"1", "1", "Apps", "<b>x</b>"}));
  EXPECT_EQ(std::vector<std::string>(row.begin() + 51, row.end()),
            (std::vector<std::string>{"NULL", "NULL", "NULL", "NULL", "NULL", "2020-06-02", "00:00:00"}));
}

TEST_F(ActionSettingsParametersTest, ContentColumnsLocksFirstAndOffsetsLast) {
  ActionSettings settings = SampleSettings();
  settings.EnsureLocks();
  settings.Locks->Flags[0] = true;
  settings.Locks->Flags[22] = true;  // has no column
  settings.Locks->Flags[23] = true;
  settings.Locks->Flags[32] = true;
  std::vector<std::string> expected(33, "0");
  expected[0] = "1";
  expected[22] = "1";  // lock 23
  expected[32] = "1";  // lock 32 comes last, after lock 33
  expected.insert(expected.end(), SampleConstraintColumns.begin(), SampleConstraintColumns.end());
  for (const char* column : {"86400", "172800", "86400"}) expected.push_back(column);
  EXPECT_EQ(Selected(87,
                     [&](ODBCStatement& statement, SettingsParameters& record, SQLUSMALLINT& number) {
                       BindContentSettingsParameters(statement, settings, record, number);
                     }),
            expected);
}

TEST_F(ActionSettingsParametersTest, ContentTargetRow) {
  ContentTargetRow row;
  row.ComputerID = -7;
  row.SiteID = 1LL << 40;
  row.ContentID = 12;
  const std::string version("\x00\x00\x00\x05", 4);
  SetContentTargetVersion(row, ConstData(version));
  const std::unique_ptr<DatabaseConnection> connection = Connect();
  ODBCStatement statement(connection->GetODBCConnection());
  statement.Prepare(UTF8Ref("SELECT CAST(? AS text), CAST(? AS text), CAST(? AS text), encode(?, 'hex'), CAST(? AS text)"));
  BindContentTargetRowParameters(statement, row);
  statement.Execute();
  ASSERT_TRUE(statement.Fetch());
  std::vector<std::string> values;
  for (SQLUSMALLINT column = 1; column <= 5; ++column) values.push_back(statement.GetStringColumn(column).ToStdString());
  EXPECT_EQ(values, (std::vector<std::string>{"-7", "1099511627776", "12", "00000005", "1"}));

  EXPECT_THROW(SetContentTargetVersion(row, ConstData(std::string(513, 'x'))), ContentTargetVersionTooLong);
}

}  // namespace
