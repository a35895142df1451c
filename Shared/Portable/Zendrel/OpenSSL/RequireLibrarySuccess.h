// Checks for library calls that have no failure class of their own: a zero
// result or a null object raises the base OpenSSLError, whose text carries the
// library's queued reasons.
#pragma once

#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLError.h"

inline void RequireLibrarySuccess(int result) {
  if (result == 0) throw OpenSSLError();
}

template <class T>
T* RequireLibraryObject(T* object) {
  if (object == nullptr) throw OpenSSLError();
  return object;
}
