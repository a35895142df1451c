// The deployment metrics of one collection and the base of the collectors
// that produce them. A collector runs once per collection, inside the
// transaction its kind asks for, and adds one or two named values: texts
// (written later as JSON strings) or JSON texts (inserted unchanged).
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <map>
#include <string>

class DatabaseConnection;

// Names are ordered by their bytes; a second value under a name replaces the first.
struct DeploymentMetricsResults {
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> jsonValues;
};

class DeploymentMetricsCollector {
public:
  enum class TransactionMode {
    None = 0,
    // Reads uncommitted rows, so that counting never waits for writers.
    ReadUncommitted = 1,
    // A transaction at the connection's current isolation level.
    CurrentLevel = 2,
  };

  DeploymentMetricsCollector(UTF8Ref name, TransactionMode mode) : name_(name), mode_(mode) {}
  DeploymentMetricsCollector(const DeploymentMetricsCollector&) = delete;
  DeploymentMetricsCollector& operator=(const DeploymentMetricsCollector&) = delete;
  virtual ~DeploymentMetricsCollector() = default;

  // Collect inside the collector's transaction, committed once it succeeded;
  // a failure rolls the transaction back and is raised.
  void CollectInTransaction(DatabaseConnection& connection, DeploymentMetricsResults& results);

  UTF8Ref Name() const noexcept { return name_.Ref(); }
  TransactionMode Mode() const noexcept { return mode_; }

protected:
  virtual void Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) = 0;

private:
  AutoUString<UTF8> name_;
  TransactionMode mode_;
};
