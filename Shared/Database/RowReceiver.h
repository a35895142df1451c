// The consumer side of every query: a query calls BeginRows once, Row once per
// fetched row in the database's order, and EndRows once after the last, also
// when there were no rows. A query that fails part-way leaves without EndRows.
// Rows are passed by reference and must be copied by a receiver that keeps them.
#pragma once

#include <set>
#include <vector>

template <class T>
class RowReceiver {
public:
  virtual ~RowReceiver() = default;

  virtual void BeginRows() {}
  virtual void Row(const T& row) = 0;
  virtual void EndRows() {}
};

// Appends every row to a list that the caller owns and that outlives it.
template <class T>
class VectorRowReceiver : public RowReceiver<T> {
public:
  explicit VectorRowReceiver(std::vector<T>& rows) noexcept : rows_(&rows) {}

  void Row(const T& row) override { rows_->push_back(row); }

private:
  std::vector<T>* rows_;
};

// Inserts every row into an ordered set that the caller owns; duplicates vanish.
template <class T>
class SetRowReceiver : public RowReceiver<T> {
public:
  explicit SetRowReceiver(std::set<T>& rows) noexcept : rows_(&rows) {}

  void Row(const T& row) override { rows_->insert(row); }

private:
  std::set<T>* rows_;
};
