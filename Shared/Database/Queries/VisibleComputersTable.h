// The session table of the computers that an operator may see, made and
// filled for one query on the query's connection and dropped when the object
// goes. User ID 0 counts as a master operator: every computer not deleted.
#pragma once

#include "Shared/Database/PropertyResultRow.h"
#include "Shared/Database/RowReceiver.h"

#include <cstdint>
#include <string_view>

class DatabaseConnection;

struct VisibleComputersCreate {
  static constexpr std::string_view SQLServer = "create table #VISIBLE_COMPUTERS ( ComputerID int not null primary key )";
  static constexpr std::string_view Relda =
      "declare global temporary table SESSION.VISIBLE_COMPUTERS ( ComputerID integer not null ) with replace on "
      "commit preserve rows not logged";
  static constexpr std::string_view PostgreSQL =
      "CREATE TEMPORARY TABLE VISIBLE_COMPUTERS (ComputerID integer PRIMARY KEY)";
};
struct VisibleComputersFill {
  static constexpr std::string_view SQLServer = "{call populateVisibleComputers( ? )}";
  static constexpr std::string_view Relda = SQLServer;
  static constexpr std::string_view PostgreSQL = "SELECT populateVisibleComputers(?)";
};
struct VisibleComputersDrop {
  static constexpr std::string_view SQLServer = "drop table #VISIBLE_COMPUTERS";
  static constexpr std::string_view Relda = "";  // replaced by the next declaration
  static constexpr std::string_view PostgreSQL = "DROP TABLE IF EXISTS VISIBLE_COMPUTERS";
};
struct VisibleComputerIDsSelect {
  static constexpr std::string_view SQLServer = "select ComputerID from #VISIBLE_COMPUTERS";
  static constexpr std::string_view Relda = "select ComputerID from SESSION.VISIBLE_COMPUTERS";
  static constexpr std::string_view PostgreSQL = "select ComputerID from VISIBLE_COMPUTERS";
};

class VisibleComputersTable {
public:
  VisibleComputersTable(DatabaseConnection& connection, std::int32_t userID);
  VisibleComputersTable(const VisibleComputersTable&) = delete;
  VisibleComputersTable& operator=(const VisibleComputersTable&) = delete;
  // A failed drop is swallowed: the table goes with the session anyway.
  ~VisibleComputersTable();

private:
  void Drop() noexcept;

  DatabaseConnection& connection_;
};

// The IDs in the table, with BeginRows and EndRows.
void FetchVisibleComputerIDs(DatabaseConnection& connection, RowReceiver<ComputerID>& receiver);
