#include "Shared/Portable/Files/EmptyDataReader.h"

EmptyDataReader& GetEmptyDataReader() noexcept {
  static EmptyDataReader reader;
  return reader;
}
