// Shared libraries loaded at run time and their functions looked up by name,
// over the dynamic loader (dlopen, dlsym). A loaded library is owned by a
// LoadedLibrary, which unloads it when it goes; a pointer taken from it must
// not be used after that.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/UStringRef.h"

// A function or library of the operating system that the system needs is
// missing.
class OSFunctionalityUnavailable : public DebuggableException {};

// The loader refused to unload a library.
class FreeLibraryFailed : public DebuggableException {};

// Owns one reference to a loaded library; empty or holding a library, and
// move-only.
class LoadedLibrary {
public:
  LoadedLibrary() noexcept = default;
  // Takes over a handle that dlopen returned (null gives the empty owner).
  explicit LoadedLibrary(void* module) noexcept : module_(module) {}
  LoadedLibrary(LoadedLibrary&& other) noexcept;
  LoadedLibrary& operator=(LoadedLibrary&& other) noexcept;
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  // Unloads through FreeLibraryQuietly.
  ~LoadedLibrary();

  void* Get() const noexcept { return module_; }
  bool Empty() const noexcept { return module_ == nullptr; }
  // Hands the handle over; the caller then unloads it.
  void* Release() noexcept;

private:
  void* module_ = nullptr;
};

// Loads a library by file name or path, binding all its symbols at once: a
// bare name ("libz.so.1") is searched where the loader searches. A library
// that is missing or cannot be used raises Windows::Error with ELIBACC (the
// loader gives no error number); an empty name, or one holding a NUL byte,
// raises it with EINVAL.
LoadedLibrary LoadLibraryChecked(UTF8Ref fileName);

// Unloads a library (nothing for null); a refusal raises FreeLibraryFailed.
void FreeLibraryChecked(void* module);

// FreeLibraryChecked, its failure dropped.
void FreeLibraryQuietly(void* module) noexcept;

// The address of a function the library exports, searched in the library and
// the libraries it depends on as the loader does; null when it is missing or
// the module is null. Never raises.
void* TryGetProcAddress(void* module, const char* name) noexcept;
