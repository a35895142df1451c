// One stored query result as the query result readers fetch it from the
// database, with the name of the computer that reported it.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

struct QueryResultRow {
  std::uint32_t queryID = 0;
  std::uint32_t subQueryID = 0;
  std::uint32_t computerID = 0;
  // 1 when the result is the error text of a failed evaluation.
  std::uint32_t isFailure = 0;
  // As the reader computes it.
  std::int64_t uploadTime = 0;
  AutoUString<UTF8> resultText;
  AutoUString<UTF8> computerName;
};
