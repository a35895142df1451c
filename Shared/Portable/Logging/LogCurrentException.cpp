#include "Shared/Portable/Logging/LogCurrentException.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Logging/LogLine.h"
#include "Shared/Portable/Logging/LogManager.h"

#include <exception>

void LogCurrentException(UTF8Ref category, UTF8Ref prefix) noexcept {
  try {
    if (!IsLogCategoryEnabled(category)) return;
    LogLine line(category);
    line << prefix;
    try {
      throw;
    } catch (const DebuggableException& e) {
      line << e.GetMessage();
    } catch (const std::exception& e) {
      line << e.what();
    } catch (...) {
      line << "unknown exception";
    }
  } catch (...) {
  }
}
