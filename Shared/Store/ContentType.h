// The kinds of content items, their names (the element names of the XML form
// and the values of the "Remedo Type" field) and the two small value records
// that content items carry. Names are read without regard to ASCII case and
// always written as in the table.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>

// A kind value outside 0 to 4, or a name that is no kind's.
class UnknownRemedoType : public DebuggableException {};

enum class ContentType : std::uint32_t {
  Remedo = 0,
  Task = 1,
  Baseline = 2,
  Analysis = 3,
  ComputerGroup = 4,
};

UTF8Ref ContentTypeName(ContentType kind);
std::optional<ContentType> FindContentType(UTF8Ref name) noexcept;
ContentType ParseContentTypeName(UTF8Ref name);

struct WizardData {
  AutoUString<UTF8> DataStore;
  AutoUString<UTF8> Name;
  AutoUString<UTF8> StartURL;
  bool SkipUI = false;
};

struct AnalysisProperty {
  // The property's number within its analysis.
  std::uint32_t ID = 0;
  AutoUString<UTF8> Name;
  AutoUString<UTF8> Relevance;
  // Microseconds.
  std::optional<std::int64_t> EvaluationPeriod;
  bool KeepStatistics = false;
};
