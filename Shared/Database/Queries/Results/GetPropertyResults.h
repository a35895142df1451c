// Reads stored property results back: by analysis, property, computer, a
// property over a set of computers, and as changes in a stamp range, limited
// to the computers the operator may see where an operator asks. Results too
// long for the main result set come back NULL there and are fetched one by
// one afterwards, so the main statement binds one fixed 8002-byte buffer.
#pragma once

#include "Shared/Database/DatabaseKind.h"
#include "Shared/Database/ODBCException.h"
#include "Shared/Database/PropertyResultRow.h"
#include "Shared/Database/Queries/Results/PropertyResultSelectors.h"
#include "Shared/Database/RowReceiver.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

class DatabaseConnection;
class ODBCStatement;
class ServerDataContext;
struct SequenceRange;

// A long result's fetch gave more than one row.
class UnexpectedResultsException : public ODBCException {
public:
  UnexpectedResultsException();
};

struct FetchPropertyResultsOfAnalysisCall {
  static constexpr std::string_view SQLServer = "{call fetch_propertyResultsOfAnalysis( ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_propertyResultsOfAnalysis(?, ?)";
};
struct FetchPropertyResultsOfPropertyCall {
  static constexpr std::string_view SQLServer = "{call fetch_propertyResultsOfProperty( ?, ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_propertyResultsOfProperty(?, ?, ?)";
};
struct FetchPropertyResultsOfComputerCall {
  static constexpr std::string_view SQLServer = "{call fetch_propertyResultsOfComputer( ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_propertyResultsOfComputer(?)";
};
// With the procedure's return value: 0 when the computer is not visible. On
// PostgreSQL the rows come from the call above and the return value from
// PostgreSQLComputerVisibleReturnValue.
struct FetchPropertyResultsOfComputerReturningCall {
  static constexpr std::string_view SQLServer = "{? = call fetch_propertyResultsOfComputer( ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = FetchPropertyResultsOfComputerCall::PostgreSQL;
};
struct FetchPropertyResultsOfPropertyAndComputerCall {
  static constexpr std::string_view SQLServer = "{call fetch_propertyResultsOfPropertyAndComputer( ?, ?, ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_propertyResultsOfPropertyAndComputer(?, ?, ?, ?)";
};
struct FetchPropertyResultsChangesCall {
  static constexpr std::string_view SQLServer = "{call fetch_propertyResultsChanges( ?, ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_propertyResultsChanges(?, ?)";
};
struct FetchLongQuestionResultCall {
  static constexpr std::string_view SQLServer = "{call fetch_longquestionresult(?,?,?,?)}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_longquestionresult(?, ?, ?, ?)";
};

// Hands each row of an executed property-result statement to Row (no
// BeginRows or EndRows), then fetches the deferred long results on the same
// statement, which leaves its columns unbound and its parameters rebound. A
// long result with no row is logged and left out.
void ReadPropertyResultRows(DatabaseKind kind, ODBCStatement& statement, RowReceiver<PropertyResultRow>& receiver);

// Every visible computer's results of the analysis.
void FetchPropertyResultsOfAnalysis(DatabaseConnection& connection, RowReceiver<PropertyResultRow>& receiver,
                                    std::int32_t siteID, std::int32_t analysisID);
// No selector: nothing at all happens on the receiver.
void FetchPropertyResults(DatabaseConnection& connection, std::int32_t userID, RowReceiver<PropertyResultRow>& receiver,
                          const std::optional<PropertyResultSelector>& selector);
// The results of the visible computers of the set, then the computers of the
// set that are not visible.
void FetchPropertyResultsOfComputers(DatabaseConnection& connection, std::int32_t userID,
                                     RowReceiver<ComputerID>& hiddenComputers,
                                     RowReceiver<PropertyResultRow>& results, const std::set<ComputerID>& computers);
// No visibility check: for callers that checked it themselves.
void FetchPropertyResultsOfPropertyAndComputers(DatabaseConnection& connection,
                                                RowReceiver<PropertyResultRow>& receiver, const PropertyKey& property,
                                                const std::set<ComputerID>& computers);
// The current results that changed in the range for the selected properties
// or computers, then the IDs of all visible computers.
void FetchPropertyResultsChanges(DatabaseConnection& connection, std::int32_t userID,
                                 RowReceiver<ComputerID>& computers, RowReceiver<PropertyResultRow>& results,
                                 const SequenceRange& range, const std::vector<PropertyResultSelector>& selectors);
