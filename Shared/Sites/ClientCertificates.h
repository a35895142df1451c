// The certificates of managed computers in COMPUTER_CERTIFICATES, each naming
// its computer in a subject "name" entry "ComputerID:<decimal>"; the sets and
// trusted certificates that signed client messages are checked against; the
// "computers-with-certificates" resource. Nothing here commits.
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Holders.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

class DatabaseConnection;
class ServerDataContext;
struct SequenceRange;

using ComputerIDSet = std::set<std::uint64_t>;

// The value after "ComputerID:" in the first subject "name" entry that
// begins with it: NotANumeral or NumeralTooLarge when it is missing or no
// decimal number.
std::uint32_t ComputerIDFromCertificate(const X509* certificate);
// The same without raising: none when the value is missing or unusable.
std::optional<std::uint32_t> FindComputerIDInCertificate(const X509* certificate);

ComputerIDSet GetRevokedComputerIDs(DatabaseConnection& connection);
// Null when the computer has no row.
AutoX509 GetComputerCertificate(DatabaseConnection& connection, std::uint32_t computerID);
bool HasComputerCertificate(DatabaseConnection& connection, std::uint32_t computerID);
// True for an empty list without asking the database.
bool AllHaveComputerCertificates(DatabaseConnection& connection, const std::vector<std::uint32_t>& computerIDs);

// Updates the computer's row when `rowExists`, else inserts one. The
// computer ID comes from the certificate and is checked before any
// statement runs.
void StoreComputerCertificate(DatabaseConnection& connection, const X509* certificate, bool rowExists);

struct SelectComputersWithCertificatesSQL {
  static constexpr std::string_view SQLServer =
      "select CC.ComputerID from COMPUTER_CERTIFICATES CC where CC.Sequence between ? and ?";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = SQLServer;
};
struct SelectVisibleComputersWithCertificatesSQL {
  static constexpr std::string_view SQLServer =
      "select CC.ComputerID from COMPUTER_CERTIFICATES CC join #VISIBLE_COMPUTERS C on CC.ComputerID = C.ComputerID "
      "where CC.Sequence between ? and ?";
  static constexpr std::string_view Relda =
      "select CC.ComputerID from COMPUTER_CERTIFICATES CC join SESSION.VISIBLE_COMPUTERS C on CC.ComputerID = "
      "C.ComputerID where CC.Sequence between ? and ?";
  static constexpr std::string_view PostgreSQL =
      "select CC.ComputerID from COMPUTER_CERTIFICATES CC join VISIBLE_COMPUTERS C on CC.ComputerID = C.ComputerID "
      "where CC.Sequence between ? and ?";
};

// The computers whose row changed within the range: after `lower` (from 0
// itself when it is 0) up to `upper`. With an operator, only the computers
// that operator may see.
void SelectComputersWithCertificates(DatabaseConnection& connection, RowReceiver<std::uint64_t>& receiver,
                                     const SequenceRange& range, std::optional<std::int32_t> operatorID);
// Adds the computers changed since `sequence` to the set and moves `sequence`
// to the database's last used one; rows that change later are found next time.
void GetComputersWithCertificatesSince(DatabaseConnection& connection, ComputerIDSet& computers,
                                       std::uint64_t& sequence);

// GET "computers-with-certificates": the computers visible to the caller
// whose row changed within the request's "sequence" range, one row each.
void ServerDataComputersWithCertificates(const ServerDataContext& context);

// What a signed client message must chain to: for every chain that signed
// the database's masthead its root and the two certificates below it, then
// every client CA certificate, each followed by its stored issuer
// (UnableToFindCertificate when that is missing).
AutoX509Stack GetClientTrustedCertificates(DatabaseConnection& connection);
