// Rows of stored property results and the computer identifiers that come
// with them, with their server data row encodings (integers little-endian,
// the text sized). One row per (site, analysis, property, computer).
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class DataWriter;

// A computer's database identifier; ordered as its number.
enum class ComputerID : std::int32_t {};

struct PropertyResultRow {
  std::int32_t siteID = 0;
  std::int32_t analysisID = 0;
  std::int32_t propertyID = 0;
  ComputerID computerID{};
  std::int32_t resultsCount = 0;
  bool isFailure = false;
  bool isPlural = false;
  AutoUString<UTF8> resultsText;  // each value followed by a line feed
};

// 4 bytes.
void WriteServerDataRow(DataWriter& writer, ComputerID row);
// The four identifiers and the count (4 bytes each), the two flags (a byte
// each), then the text as a 32-bit byte count and its bytes.
void WriteServerDataRow(DataWriter& writer, const PropertyResultRow& row);
