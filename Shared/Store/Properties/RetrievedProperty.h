// A retrieved property: a named relevance expression that clients evaluate
// and report, stored as a property object (content type 5) with its issuer,
// evaluation period and flags. Analysis properties live inside their analysis
// and are never written as property objects.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Sites/IssuingFields.h"

#include <cstdint>
#include <optional>

class DatabaseObject;
class XMLElement;
class XMLWriter;

enum class RetrievedPropertyKind : std::uint32_t {
  Reserved = 0,
  Default = 1,
  Ordinary = 2,
  Analysis = 3,
};

class RetrievedProperty {
public:
  // The empty record: ordinary, nothing set.
  RetrievedProperty() = default;
  RetrievedProperty(UTF8Ref name, UTF8Ref relevance, RetrievedPropertyKind kind);
  // From a stored property object; an object that is no property logs a
  // critical line and raises RequirementFailure. A "Delay" that is no interval
  // raises the interval parser's error.
  explicit RetrievedProperty(const DatabaseObject& object);

  static RetrievedProperty RetrievedPropertyEmpty() { return RetrievedProperty(); }

  // Sets the stored fields; an analysis property raises RequirementFailure and
  // writes nothing.
  void WriteFields(DatabaseObject& object) const;
  // From the element the caller chose ("Property" in the APIs): "Name" is
  // required (NoSuchAttribute), "EvaluationPeriod" an XML duration.
  void ReadXML(const XMLElement& element);
  // The attributes and the relevance text, into the element open in the writer.
  void WriteXML(XMLWriter& writer) const;

  const IssuingFields& GetIssuingFields() const noexcept { return issuer_; }
  IssuingFields& GetIssuingFields() noexcept { return issuer_; }
  // Microseconds.
  const std::optional<std::int64_t>& GetEvaluationPeriod() const noexcept { return evaluationPeriod_; }
  void SetEvaluationPeriod(std::optional<std::int64_t> period) noexcept { evaluationPeriod_ = period; }
  std::uint32_t GetSiteID() const noexcept { return siteID_; }
  void SetSiteID(std::uint32_t siteID) noexcept { siteID_ = siteID; }
  std::uint32_t GetPropertyID() const noexcept { return propertyID_; }
  void SetPropertyID(std::uint32_t id) noexcept { propertyID_ = id; }
  // 1 when built from a stored object.
  std::uint32_t GetStored() const noexcept { return stored_; }
  UTF8Ref GetName() const noexcept { return name_.Ref(); }
  void SetName(UTF8Ref name) { name_.Assign(name); }
  UTF8Ref GetRelevance() const noexcept { return relevance_.Ref(); }
  void SetRelevance(UTF8Ref relevance) { relevance_.Assign(relevance); }
  RetrievedPropertyKind GetKind() const noexcept { return kind_; }
  void SetKind(RetrievedPropertyKind kind) noexcept { kind_ = kind; }
  bool IsAnalysis() const noexcept { return kind_ == RetrievedPropertyKind::Analysis; }
  bool GetKeepStatistics() const noexcept { return keepStatistics_; }
  void SetKeepStatistics(bool on) noexcept { keepStatistics_ = on; }
  bool GetAnalysisOnly() const noexcept { return analysisOnly_; }
  void SetAnalysisOnly(bool on) noexcept { analysisOnly_ = on; }
  bool HasClientSettingName() const noexcept { return hasClientSettingName_; }
  UTF8Ref GetClientSettingName() const noexcept { return clientSettingName_.Ref(); }
  void SetClientSettingName(UTF8Ref name);

private:
  IssuingFields issuer_;
  std::optional<std::int64_t> evaluationPeriod_;
  std::uint32_t siteID_ = 0;
  std::uint32_t propertyID_ = 0;
  std::uint32_t stored_ = 0;
  AutoUString<UTF8> name_;
  AutoUString<UTF8> relevance_;
  RetrievedPropertyKind kind_ = RetrievedPropertyKind::Ordinary;
  bool keepStatistics_ = false;
  bool analysisOnly_ = false;
  bool hasClientSettingName_ = false;
  AutoUString<UTF8> clientSettingName_;
};
