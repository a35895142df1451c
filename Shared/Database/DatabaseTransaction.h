// The transaction that writers of site content run in. The first one on a
// connection begins the database transaction and owns it; one made while
// another is open joins it, and its Commit does nothing. An owner left
// without Commit rolls back and turns autocommit on again.
#pragma once

#include <memory>

class DatabaseConnection;
class ODBCTransaction;

class DatabaseTransaction {
public:
  explicit DatabaseTransaction(DatabaseConnection& connection);
  DatabaseTransaction(DatabaseTransaction&&) noexcept;
  DatabaseTransaction& operator=(DatabaseTransaction&&) = delete;
  DatabaseTransaction(const DatabaseTransaction&) = delete;
  DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;
  ~DatabaseTransaction();

  // Commits and turns autocommit on again when this object began the
  // transaction; a failed COMMIT raises the database error.
  void Commit();
  bool IsOwner() const noexcept;

private:
  std::unique_ptr<ODBCTransaction> transaction_;
};
