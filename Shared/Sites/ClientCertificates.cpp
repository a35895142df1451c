#include "Shared/Sites/ClientCertificates.h"

#include "Shared/Database/Certificates/CertificateChain.h"
#include "Shared/Database/Certificates/ClientCertificateAuthorities.h"
#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/DatabaseSecurityData.h"
#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataRowEncoding.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Database/Interface/ServerDataWriter.h"
#include "Shared/Database/ODBCInputParameters.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/LastUsedSequence.h"
#include "Shared/Database/Queries/VisibleComputersTable.h"
#include "Shared/Database/StatementText.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Certificate.h"
#include "Shared/Sites/MastheadLoader.h"

#include <sqlext.h>

namespace {

constexpr std::string_view ComputerIDPrefix = "ComputerID:";
constexpr std::string_view RevokedSelect = "select ComputerID from COMPUTER_CERTIFICATES where IsRevoked = 1";
constexpr std::string_view CertificateSelect = "select Certificate from COMPUTER_CERTIFICATES where ComputerID = ?";
constexpr std::string_view ExistsSelect = "select 1 from COMPUTER_CERTIFICATES where ComputerID = ?";
constexpr std::string_view CertificateUpdate = "update COMPUTER_CERTIFICATES set Certificate = ? where ComputerID = ?";
constexpr std::string_view CertificateInsert =
    "insert into COMPUTER_CERTIFICATES ( Certificate, ComputerID ) values ( ?, ? )";

UTF8Ref ComputerIDText(const X509* certificate) {
  return UTF8Ref(CertificateAttribute(certificate, ConstData(ComputerIDPrefix)).View());
}

// The ComputerID column of every row, as the computer's unsigned ID.
void ReceiveComputerIDs(ODBCStatement& statement, RowReceiver<std::uint64_t>& receiver) {
  SQLINTEGER id = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, 0, &indicator));
  receiver.BeginRows();
  while (statement.Fetch()) receiver.Row(static_cast<std::uint32_t>(id));
  receiver.EndRows();
}

bool HasRow(ODBCStatement& statement) {
  const bool found = statement.Fetch();
  statement.CloseCursor();
  return found;
}

}  // namespace

std::uint32_t ComputerIDFromCertificate(const X509* certificate) {
  return ParseUnsigned32(ComputerIDText(certificate));
}

std::optional<std::uint32_t> FindComputerIDInCertificate(const X509* certificate) {
  std::uint32_t id = 0;
  if (TryParseUnsigned32(ComputerIDText(certificate), id) != ParseStatus::Parsed) return std::nullopt;
  return id;
}

ComputerIDSet GetRevokedComputerIDs(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  statement.ExecuteDirect(UTF8Ref(RevokedSelect));
  ComputerIDSet revoked;
  SetRowReceiver<std::uint64_t> receiver(revoked);
  ReceiveComputerIDs(statement, receiver);
  return revoked;
}

AutoX509 GetComputerCertificate(DatabaseConnection& connection, std::uint32_t computerID) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = static_cast<SQLINTEGER>(computerID);
  BindInputParameter(statement, 1, id);
  statement.ExecuteDirect(UTF8Ref(CertificateSelect));
  if (!statement.Fetch()) return AutoX509();
  return X509FromDER(statement.GetBinaryColumn(1).Ref().AsData());
}

bool HasComputerCertificate(DatabaseConnection& connection, std::uint32_t computerID) {
  return AllHaveComputerCertificates(connection, {computerID});
}

bool AllHaveComputerCertificates(DatabaseConnection& connection, const std::vector<std::uint32_t>& computerIDs) {
  if (computerIDs.empty()) return true;
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = 0;
  BindInputParameter(statement, 1, id);
  statement.Prepare(UTF8Ref(ExistsSelect));
  for (const std::uint32_t computerID : computerIDs) {
    id = static_cast<SQLINTEGER>(computerID);
    statement.Execute();
    if (!HasRow(statement)) return false;
  }
  return true;
}

void StoreComputerCertificate(DatabaseConnection& connection, const X509* certificate, bool rowExists) {
  SQLINTEGER id = static_cast<SQLINTEGER>(ComputerIDFromCertificate(certificate));
  std::vector<std::uint8_t> der = CertificateToDER(certificate);
  SQLLEN derLength = static_cast<SQLLEN>(der.size());
  ODBCStatement statement(connection.GetODBCConnection());
  statement.CheckResult(SQLBindParameter(statement.GetHandle(), 1, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                         0, 0, der.data(), derLength, &derLength));
  BindInputParameter(statement, 2, id);
  statement.ExecuteDirect(UTF8Ref(rowExists ? CertificateUpdate : CertificateInsert));
}

void SelectComputersWithCertificates(DatabaseConnection& connection, RowReceiver<std::uint64_t>& receiver,
                                     const SequenceRange& range, std::optional<std::int32_t> operatorID) {
  std::optional<VisibleComputersTable> visible;
  if (operatorID) visible.emplace(connection, *operatorID);
  ODBCStatement statement(connection.GetODBCConnection());
  SQLBIGINT since = static_cast<SQLBIGINT>(range.lower == 0 ? 0 : range.lower + 1);
  SQLBIGINT upTo = static_cast<SQLBIGINT>(range.upper);
  BindInputParameter(statement, 1, since);
  BindInputParameter(statement, 2, upTo);
  const DatabaseKind kind = connection.GetDatabaseKind();
  statement.ExecuteDirect(UTF8Ref(operatorID ? StatementText<SelectVisibleComputersWithCertificatesSQL>(kind)
                                             : StatementText<SelectComputersWithCertificatesSQL>(kind)));
  ReceiveComputerIDs(statement, receiver);
}

void GetComputersWithCertificatesSince(DatabaseConnection& connection, ComputerIDSet& computers,
                                       std::uint64_t& sequence) {
  const auto upTo = static_cast<std::uint64_t>(GetLastUsedSequence(connection));
  SetRowReceiver<std::uint64_t> receiver(computers);
  SelectComputersWithCertificates(connection, receiver, SequenceRange{sequence, upTo}, std::nullopt);
  sequence = upTo;
}

void ServerDataComputersWithCertificates(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const SequenceRange range = ParseSequenceParameter(parameters, context.Connection());
  ServerDataWriter<std::uint64_t> writer(context);
  SelectComputersWithCertificates(context.Connection(), writer, range, context.User().GetUserID());
}

AutoX509Stack GetClientTrustedCertificates(DatabaseConnection& connection) {
  AutoX509Stack trusted = MastheadChainTops(GetDatabaseMasthead(connection));
  const AutoX509Stack authorities = GetClientCertificateAuthorities(connection);
  for (int i = 0; i < authorities.Count(); ++i) {
    const AutoX509 authority = authorities.At(i);
    trusted.Push(authority.get());
    trusted.Push(GetIssuerCertificate(connection, authority.get()).get());
  }
  return trusted;
}
