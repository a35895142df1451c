#include "Shared/Portable/Charsets/ICUHandles.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <unicode/ucnv.h>

void UConverterCloser::operator()(UConverter* converter) const noexcept { ucnv_close(converter); }

std::int32_t ICULength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT32_MAX)) throw RequiredValueWouldOverflow();
  return static_cast<std::int32_t>(length);
}
