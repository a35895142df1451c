// The helper functions of the server database: fields read out of documents,
// content, expiry and operator tests, numbers and dates; called through ODBC
// as the programs call them.
#include "tests/Shared/Database/Schema/RoutineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HelperFunctions = RoutineTest;

struct Field {
  std::string name;
  std::string number;
  std::string contents;
};

std::string FieldsDocument(const std::vector<Field>& fields) {
  std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Object>";
  for (const Field& field : fields)
    document += "<Fields><Name>" + field.name + "</Name><Number>" + field.number + "</Number><Contents>" +
                field.contents + "</Contents></Fields>";
  return document + "</Object>";
}

struct ExtractCase {
  const char* what;
  std::string document;
  std::string name;
  int number;
  std::string expected;
};

TEST_F(HelperFunctions, ExtractFieldFindsTheFieldByNameAndNumberOutsideCDATA) {
  const std::string cdataHidingB =
      "<![CDATA[<Name>B</Name><Number>0</Number><Contents>fake</Contents>]]>";
  const ExtractCase cases[] = {
      {"plain", FieldsDocument({{"Category", "0", "Security"}}), "Category", 0, "Security"},
      {"missing", FieldsDocument({{"Category", "0", "Security"}}), "Source", 0, "NULL"},
      {"number 2 is not number 0", FieldsDocument({{"X", "2", "two"}, {"X", "0", "zero"}}), "X", 0, "zero"},
      {"number 2", FieldsDocument({{"X", "2", "two"}, {"X", "0", "zero"}}), "X", 2, "two"},
      {"no number 1", FieldsDocument({{"X", "2", "two"}, {"X", "0", "zero"}}), "X", 1, "NULL"},
      {"escaped", FieldsDocument({{"E", "0", "&lt;a&gt; &quot;q&quot; &amp; x&#xd;&#xa;y"}}), "E", 0,
       "<a> \"q\" & x\r\ny"},
      {"escaped ampersand before lt;", FieldsDocument({{"E", "0", "&amp;lt;"}}), "E", 0, "&lt;"},
      {"CDATA kept as written", FieldsDocument({{"C", "0", "<![CDATA[a &amp; <b>]]>"}}), "C", 0, "a &amp; <b>"},
      {"CDATA later in the contents", FieldsDocument({{"C", "0", "a &amp; <![CDATA[b]]>"}}), "C", 0,
       "a &amp; <![CDATA[b]]>"},
      {"name inside an earlier CDATA", FieldsDocument({{"A", "0", cdataHidingB}, {"B", "0", "real"}}), "B", 0, "real"},
      {"name only inside CDATA", FieldsDocument({{"A", "0", cdataHidingB}}), "B", 0, "NULL"},
      {"number within 32 bytes", "<Name>N</Name>" + std::string(31, ' ') + "<Number>0</Number><Contents>near</Contents>",
       "N", 0, "near"},
      {"number too far", "<Name>N</Name>" + std::string(32, ' ') + "<Number>0</Number><Contents>far</Contents>", "N",
       0, "NULL"},
      {"cut to 8000", FieldsDocument({{"L", "0", std::string(9000, 'x')}}), "L", 0, std::string(8000, 'x')},
      {"cut CDATA loses its start only", FieldsDocument({{"L", "0", "<![CDATA[" + std::string(9000, 'x') + "]]>"}}),
       "L", 0, std::string(7991, 'x')},
      {"UTF-8", FieldsDocument({{"U", "0", "gr\xc3\xbc\xc3\x9f"}}), "U", 0, "gr\xc3\xbc\xc3\x9f"},
      {"not UTF-8 reads as Latin-1", FieldsDocument({{"U", "0", "caf\xe9"}}), "U", 0, "caf\xc3\xa9"},
  };
  for (const ExtractCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rows("SELECT * FROM fn_ExtractField(?, ?, ?)", {c.name, c.number, BytesOf(c.document)}), c.expected);
  }
  EXPECT_EQ(Rows("SELECT * FROM fn_ExtractField(?, ?, ?)", {std::string("A"), 0, nullptr}), "NULL");
  EXPECT_EQ(Rows("SELECT * FROM fn_ExtractSingularField(?, ?)",
                 {std::string("X"), BytesOf(FieldsDocument({{"X", "1", "one"}, {"X", "0", "zero"}}))}),
            "zero");
}

TEST_F(HelperFunctions, TextCharIndexSearchesFromAPosition) {
  const std::string longText = std::string(7998, 'a') + "xyz";
  const struct {
    std::string value;
    std::string text;
    int start;
    const char* expected;
  } cases[] = {
      {"b", "abcb", 1, "2"}, {"b", "abcb", 3, "4"},   {"b", "abcb", 0, "2"},        {"b", "abcb", 5, "0"},
      {"", "abcb", 1, "0"},  {"q", "abcb", 1, "0"},   {"xyz", longText, 1, "7999"}, {"xyz", longText, 8000, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value + " at " + std::to_string(c.start));
    EXPECT_EQ(Rows("SELECT * FROM fn_TextCharIndex(?, ?, ?)", {c.value, BytesOf(c.text), c.start}), c.expected);
  }
}

TEST_F(HelperFunctions, ExtractUnicodeFieldParsesTheDocument) {
  const std::string document = FieldsDocument({{"Name's", "0", "a &amp; b"},
                                               {"C", "1", "<![CDATA[<x> &amp;]]>"},
                                               {"L", "0", std::string(9000, 'y')},
                                               {"C", "0", "first"},
                                               {"C", "0", "second"}});
  const struct {
    std::string name;
    int number;
    std::string expected;
  } cases[] = {
      {"Name's", 0, "a & b"}, {"C", 1, "<x> &amp;"},          {"C", 0, "first"},
      {"C", 2, "NULL"},       {"L", 0, std::string(9000, 'y')}, {"'] | //Contents | x['", 0, "NULL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rows("SELECT * FROM fn_ExtractUnicodeField(?, ?, ?)", {c.name, c.number, BytesOf(document)}),
              c.expected);
  }
}

TEST_F(HelperFunctions, ContentTypesAndActionExpiry) {
  const auto isRemedo = [this](const std::vector<Field>& fields) {
    return Rows("SELECT * FROM fn_CheckIsRemedo(?)", {BytesOf(FieldsDocument(fields))});
  };
  EXPECT_EQ(isRemedo({}), "1");
  EXPECT_EQ(isRemedo({{"Remedo Type", "0", "Other"}}), "1");
  for (const char* type : {"Baseline", "ComputerGroup", "Task", "Analysis"}) EXPECT_EQ(isRemedo({{"Remedo Type", "0", type}}), "0") << type;

  // End times are local to the clients: expired 12 hours after.
  const auto expired = [this](const std::vector<Field>& fields, const std::string& asOf) {
    return Rows("SELECT * FROM fn_IsActionExpired(?, timestamp '" + asOf + "')", {BytesOf(FieldsDocument(fields))});
  };
  // 100000 seconds: 1970-01-02 03:46:40.
  EXPECT_EQ(expired({{"EndTime", "0", "100000"}}, "1970-01-02 04:46:40"), "0");
  EXPECT_EQ(expired({{"EndTime", "0", "100000"}}, "1970-01-02 15:46:40"), "0");
  EXPECT_EQ(expired({{"EndTime", "0", "100000"}}, "1970-01-02 15:46:41"), "1");
  EXPECT_EQ(expired({{"EndTime", "0", "100000"}, {"ExpirationTime", "0", "1"}}, "1970-01-02 04:46:40"), "0");
  EXPECT_EQ(expired({{"ExpirationTime", "0", "100000"}}, "1970-01-02 03:46:41"), "1");
  EXPECT_EQ(expired({{"ExpirationTime", "0", "100000"}}, "1970-01-02 03:46:40"), "0");
  EXPECT_EQ(expired({}, "2100-01-01 00:00:00"), "0");
  EXPECT_EQ(Rows("SELECT * FROM fn_ExtractSingularUnixTimeField(?, ?)",
                 {std::string("EndTime"), BytesOf(FieldsDocument({{"EndTime", "0", "100000"}}))}),
            "1970-01-02 03:46:40");
  EXPECT_EQ(Rows("SELECT * FROM fn_ExtractSingularUnixTimeField(?, ?)", {std::string("EndTime"), BytesOf("<Object/>")}),
            "NULL");
}

TEST_F(HelperFunctions, TextsOfStatesSitesAndProperties) {
  const struct {
    const char* call;
    std::string argument;
    std::string expected;
  } cases[] = {
      {"fn_GetActionStatus", "a:s=Running:b", "Running"},
      {"fn_GetActionStatus", "a:s=Running", ""},
      {"fn_GetActionStatus", "Running", ""},
      {"fn_GetActionStatus", ":s=" + std::string(40, 'r') + ":", std::string(32, 'r')},
      {"fn_GetVersionFromSitename", "site", "0"},
      {"fn_GetVersionFromSitename", "site__123", "123"},
      {"fn_GetVersionFromSitename", "a__b__45", "45"},
      {"fn_GetVersionFromSitename", "a___7", "7"},
      {"fn_GetVersionFromSitename", "my__site", "0"},
      {"fn_GetVersionFromSitename", "big__12345678901", "0"},
      {"fn_GetVersionFromSitename", "zeros__000000000042", "42"},
      {"fn_GetPropertyIDFromPropertyReference", "12\tname\t3", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + "(" + c.argument + ")");
    EXPECT_EQ(Rows(std::string("SELECT * FROM ") + c.call + "(?)", {c.argument}), c.expected);
  }
}

TEST_F(HelperFunctions, NumbersAndOperatorSites) {
  const struct {
    const char* statement;
    const char* expected;
  } cases[] = {
      {"SELECT * FROM fn_combine(5)", "4294967301"},
      {"SELECT * FROM fn_IsOperatorSiteID(4294967301)", "1"},
      {"SELECT * FROM fn_IsOperatorSiteID(5)", "0"},
      {"SELECT * FROM fn_max_int(1, 2)", "2"},
      {"SELECT * FROM fn_max_int(3, 2)", "3"},
      {"SELECT * FROM fn_max_int(NULL, 2)", "2"},
      {"SELECT * FROM fn_max_int(2, NULL)", "NULL"},
      {"SELECT * FROM fn_max_float(1.5, 2.5)", "2.5"},
      {"SELECT * FROM fn_min_float(1.5, 2.5)", "1.5"},
      {"SELECT * FROM fn_min_float(1.5, NULL)", "NULL"},
      {"SELECT * FROM fn_max_datetime('2020-01-02', '2020-01-01')", "2020-01-02 00:00:00"},
      {"SELECT * FROM fn_max_datetime('2020-01-01', '2020-01-02')", "2020-01-02 00:00:00"},
      {"SELECT * FROM fn_max_datetime('2020-01-01', NULL)", "NULL"},
      {"SELECT * FROM fn_nvl(NULL, 'd')", "d"},
      {"SELECT * FROM fn_nvl('v', 'd')", "v"},
      {"SELECT * FROM char_to_int(' ')", "0"},
      {"SELECT * FROM char_to_int(' 42')", "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c.statement), c.expected) << c.statement;
}

TEST_F(HelperFunctions, TimeHelpers) {
  const struct {
    const char* statement;
    const char* expected;
  } cases[] = {
      // 7300 seconds after 1970: the hour for a 5-minute bin, else the day.
      {"SELECT * FROM fn_StatisticsFloorTime('1970-01-01 02:01:40.7', 300)", "1970-01-01 02:00:00"},
      {"SELECT * FROM fn_StatisticsFloorTime('1970-01-01 02:01:40', 3600)", "1970-01-01 00:00:00"},
      {"SELECT * FROM fn_StatisticsFloorTime('2021-03-04 05:06:07', 86400)", "2021-03-04 00:00:00"},
      {"SELECT * FROM dateplus('Hour', 2, '2020-01-01 23:00:00')", "2020-01-02 01:00:00"},
      {"SELECT * FROM dateplus('ss', -5, '2020-01-01 00:00:00')", "2019-12-31 23:59:55"},
      {"SELECT * FROM dateplus('Day', 2, '2020-01-01 00:00:00')", "2020-01-01 00:00:00"},
      {"SELECT * FROM datediffday('2020-01-01 23:59:00', '2020-01-02 00:01:00')", "1"},
      {"SELECT * FROM datediffday('2020-01-03 00:00:00', '2020-01-01 23:00:00')", "-2"},
      {"SELECT * FROM datediffminute('2020-01-01 23:59:59', '2020-01-02 00:01:00')", "2"},
      {"SELECT * FROM timediff('2020-01-01 10:00:00', '2020-01-05 09:30:15.25')", "-2944.750000"},
      {"SELECT * FROM timediff('2020-01-01 09:30:15', '2020-01-01 10:00:00')", "2945.000000"},
      {"SELECT * FROM datediffsecond('2020-01-01 00:00:00.5', '2020-01-02 00:00:02.2')", "86401"},
      {"SELECT * FROM datediffsecond('2020-01-01 00:00:02.2', '2020-01-01 00:00:00.5')", "-1"},
      {"SELECT * FROM datediffmilli('2020-01-01 00:00:00.5', '2020-01-01 00:00:02.2005')", "1700"},
      {"SELECT abs(datediffsecond(now() AT TIME ZONE 'UTC', r)) < 2 FROM getutcdate() r", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c.statement), c.expected) << c.statement;
}

TEST_F(HelperFunctions, MasterOperatorsAndComputerAdministrators) {
  const auto addOperator = [this](int id, int isMaster) {
    Run("INSERT INTO USERINFO (Username, MastheadUsername, UserCreationTime, LastLoginTime, UserID, "
        "UnmanagedAssetPrivilege, IsMaster, CustomContent, PasswordLastChanged, CanCreateActions, PostActionBehavior, "
        "ActionScriptCommands, CanLock, CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin) VALUES ('op" +
        std::to_string(id) + "', 'op" + std::to_string(id) + "', localtimestamp, localtimestamp, " +
        std::to_string(id) + ", 0, " + std::to_string(isMaster) + ", 0, localtimestamp, 1, 0, 0, 0, 0, 0, 1, 1, 1)");
  };
  const auto addRole = [this](int id, int isMaster) {
    Run("INSERT INTO ROLES (RoleID, Name, SubscriptionSMIME, IsMaster, CustomContent, ShowOtherUsersActions, "
        "CanCreateActions, CanLock, CanSendMultipleRefresh, CanSubmitQueries, ConsoleLogin, APILogin, WebUILogin, "
        "PostActionBehavior, ActionScriptCommands, UnmanagedAssetPrivilege, IsDeleted, ModificationTime, ManyVersion) VALUES (" +
        std::to_string(id) + ", 'role', '', " + std::to_string(isMaster) +
        ", 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, localtimestamp, '\\x')");
  };
  const auto assign = [this](int role, int user, int isExplicit, int inherited) {
    Run("INSERT INTO ROLE_USER_ASSIGNMENTS (RoleID, UserID, Explicit, Inherited, ManyVersion) VALUES (" + std::to_string(role) +
        ", " + std::to_string(user) + ", " + std::to_string(isExplicit) + ", " + std::to_string(inherited) + ", '\\x')");
  };
  addOperator(1, 1);  // a master operator
  addOperator(2, 0);  // holds the master role by inheritance
  addOperator(3, 0);  // holds the master role's row, neither explicitly nor by inheritance
  addOperator(4, 0);  // holds an ordinary role explicitly
  addOperator(5, 0);  // administers computer 11 directly
  addRole(100, 1);
  addRole(200, 0);
  assign(100, 2, 0, 1);
  assign(100, 3, 0, 0);
  assign(200, 4, 1, 0);
  Run("INSERT INTO COMPUTERS (ComputerID, LastReportTime, ReportNumber, IsDeleted) VALUES "
      "(10, localtimestamp, 1, 0), (11, localtimestamp, 1, 0), (12, localtimestamp, 1, 1)");
  Run("INSERT INTO COMPUTER_ROLES (ComputerID, RoleID, IsMember) VALUES (10, 200, 1), (11, 200, 0)");
  Run("INSERT INTO COMPUTER_ADMINISTRATORS (ComputerID, UserID, IsAdministerable) VALUES (11, 5, 1), (10, 5, 0)");

  std::string masters;
  for (int user : {0, 1, 2, 3, 4, 5, 9}) masters += Rows("SELECT * FROM fn_IsMasterOperator(?)", {user});
  EXPECT_EQ(masters, "1110000");

  // Rows: computers 10, 11, 12 (deleted), 13 (missing); columns: operators.
  std::string rights;
  for (int computer : {10, 11, 12, 13}) {
    for (int user : {0, 1, 2, 3, 4, 5}) rights += Rows("SELECT * FROM fn_IsComputerAdmin(?, ?)", {computer, user});
    rights += "\n";
  }
  EXPECT_EQ(rights, "111010\n111001\n000000\n000000\n");
}

}  // namespace
