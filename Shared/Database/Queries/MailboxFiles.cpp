#include "Shared/Database/Queries/MailboxFiles.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/ODBCTransaction.h"
#include "Shared/Database/StatementText.h"

#include <set>

namespace {

void ExecuteWithID(DatabaseConnection& connection, std::string_view sql, std::int32_t id) {
  ODBCStatement statement(connection.GetODBCConnection());
  BindInputParameter(statement, 1, id);
  statement.ExecuteDirectHasRows(UTF8Ref(sql));
}

ManyVersion IncrementMailboxVersion(DatabaseConnection& connection, std::uint32_t computerID) {
  ODBCStatement statement(connection.GetODBCConnection());
  std::int32_t id = static_cast<std::int32_t>(computerID);
  BindInputParameter(statement, 1, id);
  statement.ExecuteDirect(UTF8Ref(StatementText<IncrementMailboxVersionCall>(connection.GetDatabaseKind())));
  ManyVersion version;
  if (statement.Fetch()) {
    const AutoUString<Binary8Bit> bytes = statement.GetBinaryColumn(1);
    version = ManyVersion::FromBinary(
        ConstData(reinterpret_cast<const std::uint8_t*>(bytes.Begin()), bytes.Length()));
  }
  statement.CloseCursor();
  return version;
}

}  // namespace

void DeleteMailboxFiles(DatabaseConnection& connection, const std::vector<std::uint32_t>& fileIDs,
                        MailboxNotifier* notifier) {
  if (fileIDs.empty()) return;
  const DatabaseKind kind = connection.GetDatabaseKind();
  std::map<std::uint32_t, ManyVersion> mailboxes;
  ODBCTransaction transaction(connection.GetODBCConnection());
  std::set<std::uint32_t> computers;
  for (const std::uint32_t fileID : fileIDs) {
    const std::int32_t id = static_cast<std::int32_t>(fileID);
    {
      ODBCStatement statement(connection.GetODBCConnection());
      std::int32_t bound = id;
      BindInputParameter(statement, 1, bound);
      std::int32_t computer = 0;
      SQLLEN indicator = 0;
      statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &computer, 0, &indicator));
      statement.ExecuteDirect(UTF8Ref(MailboxFileStatements::ComputersOfFile));
      while (statement.Fetch()) computers.insert(static_cast<std::uint32_t>(computer));
      statement.CloseCursor();
    }
    ExecuteWithID(connection, StatementText<MailboxFileDelete>(kind), id);
    ExecuteWithID(connection, StatementText<MailboxComputerFileDelete>(kind), id);
  }
  for (const std::uint32_t computer : computers) mailboxes[computer] = IncrementMailboxVersion(connection, computer);
  transaction.Commit();
  if (notifier != nullptr && !mailboxes.empty()) notifier->NotifyMailboxes(mailboxes);
}
