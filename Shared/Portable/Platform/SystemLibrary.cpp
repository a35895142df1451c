#include "Shared/Portable/Platform/SystemLibrary.h"

#include "Shared/Portable/Exceptions/WindowsError.h"

#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <utility>

LoadedLibrary::LoadedLibrary(LoadedLibrary&& other) noexcept : module_(other.Release()) {}

LoadedLibrary& LoadedLibrary::operator=(LoadedLibrary&& other) noexcept {
  if (this != &other) {
    FreeLibraryQuietly(module_);
    module_ = other.Release();
  }
  return *this;
}

LoadedLibrary::~LoadedLibrary() { FreeLibraryQuietly(module_); }

void* LoadedLibrary::Release() noexcept { return std::exchange(module_, nullptr); }

LoadedLibrary LoadLibraryChecked(UTF8Ref fileName) {
  const std::string name = fileName.ToStdString();
  // dlopen would read a name with a NUL byte only up to it.
  if (name.empty() || name.find('\0') != std::string::npos) ThrowWindowsError(Windows::Error(EINVAL));
  void* module = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    ::dlerror();  // clears the loader's message, which would mislead a later dlsym check
    ThrowWindowsError(Windows::Error(ELIBACC));
  }
  return LoadedLibrary(module);
}

void FreeLibraryChecked(void* module) {
  if (module != nullptr && ::dlclose(module) != 0) throw FreeLibraryFailed();
}

void FreeLibraryQuietly(void* module) noexcept {
  try {
    FreeLibraryChecked(module);
  } catch (...) {
  }
}

void* TryGetProcAddress(void* module, const char* name) noexcept {
  if (module == nullptr || name == nullptr) return nullptr;
  return ::dlsym(module, name);
}
