#include "Shared/Sites/CustomSiteWriters.h"

#include "Shared/Portable/Ascii/CaseFolding.h"

bool OperatorNameLess::operator()(const AutoUString<UTF8>& a, const AutoUString<UTF8>& b) const noexcept {
  return CompareIgnoringCase(a.Ref(), b.Ref()) < 0;
}
