// A format override provider over a fixed table of {format, replacement}
// pairs, copied and sorted when the table is made. A format listed twice takes
// the smaller replacement (byte order), whatever the order given.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Formatting/FormatOverrideContext.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <initializer_list>
#include <span>
#include <vector>

// The table was asked for the replacement of a format it does not list.
class FormatOverrideNotFound : public DebuggableException {};

struct FormatOverridePair {
  UTF8Ref format;
  UTF8Ref replacement;
};

class FormatOverrideTable : public FormatOverrideProvider {
public:
  explicit FormatOverrideTable(std::span<const FormatOverridePair> pairs);
  FormatOverrideTable(std::initializer_list<FormatOverridePair> pairs);

  bool HasOverride(UTF8Ref format) const override;
  // Raises FormatOverrideNotFound for a format the table does not list.
  UTF8Ref GetOverride(UTF8Ref format) const override;

private:
  struct Entry {
    CopiedUString<UTF8> format;
    CopiedUString<UTF8> replacement;
  };
  const Entry* Find(UTF8Ref format) const noexcept;

  std::vector<Entry> entries_;
};
