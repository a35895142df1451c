#include "Shared/Portable/Exceptions/CurrentExceptionMessage.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <exception>

std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const DebuggableException& exception) {
    return exception.GetMessage().ToStdString();
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown exception";
  }
}
