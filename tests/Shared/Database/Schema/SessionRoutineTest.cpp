#include "tests/Shared/Database/Schema/SessionRoutineTest.h"

#include <string_view>

#include "Shared/Database/Schema/FetchProcedures.h"

void SessionRoutineTest::SetUp() {
  RoutineTest::SetUp();
  for (std::string_view create : {PostgreSQLCreateVisibleComputers, PostgreSQLCreatePropertyResultsProperties,
                                  PostgreSQLCreatePropertyResultsComputers})
    Run(std::string(create));
}

std::string SessionRoutineTest::Call(const std::string& routine, std::initializer_list<RoutineParameter> parameters) {
  std::string sql = "SELECT * FROM " + routine + "(";
  for (std::size_t i = 0; i < parameters.size(); ++i) sql += i == 0 ? "?" : ", ?";
  return Rows(sql + ")", parameters);
}

std::int64_t SessionRoutineTest::Watermark() { return std::stoll(Rows("SELECT last_value FROM dbo.orderseq")); }
