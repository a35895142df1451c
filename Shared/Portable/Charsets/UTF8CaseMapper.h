// Case mapping of UTF-8 text by the rules of a locale (the empty name is the
// root locale), all of Unicode, not only A-Z. Failures of the library throw
// the ICUResult naming its function. One mapper belongs to one thread at a time.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <memory>

struct UCaseMap;

class UTF8CaseMapper {
public:
  explicit UTF8CaseMapper(const char* locale = "");
  UTF8CaseMapper(const UTF8CaseMapper&) = delete;
  UTF8CaseMapper& operator=(const UTF8CaseMapper&) = delete;
  ~UTF8CaseMapper();

  AutoUString<UTF8> ToLower(UTF8Ref text) const;
  AutoUString<UTF8> ToUpper(UTF8Ref text) const;

private:
  struct Closer {
    void operator()(UCaseMap* map) const noexcept;
  };
  std::unique_ptr<UCaseMap, Closer> map_;
};

// Root-locale case mapping through a mapper of their own.
AutoUString<UTF8> ToLowerCaseUTF8(UTF8Ref text);
AutoUString<UTF8> ToLowerCase(const AutoUString<UTF8>& text);
AutoUString<UTF8> ToUpperCaseUTF8(UTF8Ref text);
AutoUString<UTF8> ToUpperCase(const AutoUString<UTF8>& text);
