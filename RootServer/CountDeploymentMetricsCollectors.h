// Collectors that count rows of one table: the count itself as decimal text,
// or "true"/"false" for whether it exceeds a threshold. Table, condition and
// subtrahend are fixed texts of the collection task, never outside input.
#pragma once

#include "RootServer/DeploymentMetricsCollector.h"

#include <cstdint>
#include <string>

class SelectCountDeploymentMetricsCollector : public DeploymentMetricsCollector {
public:
  // An empty condition counts every row; a subtrahend (a count statement) is
  // taken off the count.
  SelectCountDeploymentMetricsCollector(UTF8Ref name, UTF8Ref table, UTF8Ref condition, UTF8Ref subtrahend);

  std::string BuildSelectCountStatement() const;

protected:
  void Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) override;
  // The decimal text; a count below zero (more servers than relay computers) reports 0.
  virtual void Report(DeploymentMetricsResults& results, std::int32_t count);

private:
  AutoUString<UTF8> table_;
  AutoUString<UTF8> condition_;
  AutoUString<UTF8> subtrahend_;
};

enum class BooleanCountCondition { GreaterThan };

template <BooleanCountCondition Condition>
class BooleanCountDeploymentMetricsCollector;

// "true" when the count is greater than the threshold, else "false".
template <>
class BooleanCountDeploymentMetricsCollector<BooleanCountCondition::GreaterThan>
    : public SelectCountDeploymentMetricsCollector {
public:
  using SelectCountDeploymentMetricsCollector::SelectCountDeploymentMetricsCollector;

  void SetThreshold(std::uint32_t threshold) noexcept { threshold_ = threshold; }

protected:
  void Report(DeploymentMetricsResults& results, std::int32_t count) override;

private:
  std::uint32_t threshold_ = 0;
};
