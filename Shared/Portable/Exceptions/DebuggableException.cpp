#include "Shared/Portable/Exceptions/DebuggableException.h"

#include "Shared/Portable/Charsets/UTF16Transcoding.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <typeindex>

const std::string& ClassNameTextOf(const std::type_info& type) noexcept {
  static std::mutex lock;
  static auto* names = new std::map<std::type_index, std::string>();  // lives to process exit
  static const std::string fallback = "class DebuggableException";
  try {
    std::lock_guard guard(lock);
    auto [it, inserted] = names->try_emplace(std::type_index(type));
    if (inserted) {
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> demangled(
          abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
      it->second = "class ";
      it->second += status == 0 && demangled ? demangled.get() : type.name();
    }
    return it->second;
  } catch (...) {
    return fallback;
  }
}

const std::string& DebuggableException::ClassNameText() const noexcept { return ClassNameTextOf(typeid(*this)); }

const char* DebuggableException::what() const noexcept { return ClassNameText().c_str(); }

UTF8Ref DebuggableException::GetMessage() const noexcept { return UTF8Ref(ClassNameText()); }

ExceptionPL::ExceptionPL(UTF8Ref message) : message_(message) {}

ExceptionPL::ExceptionPL(const char* message)
    : message_(message ? UTF8Ref(std::string_view(message)) : UTF8Ref()) {}

ExceptionPL::ExceptionPL(const char16_t* message)
    : message_(message ? TranscodeU16ToU8(UStringRef<UTF16>(std::u16string_view(message)), 0)
                       : AutoUString<UTF8>()) {}

ExceptionPL::ExceptionPL(const ExceptionPL& other)
    : DebuggableException(other), message_(other.message_) {}

UTF8Ref ExceptionPL::GetMessage() const noexcept {
  if (message_.Empty()) return UTF8Ref(ClassNameText());
  return message_.Ref();
}

const char* ExceptionPL::what() const noexcept {
  try {
    whatCache_ = GetMessage().ToStdString();
    return whatCache_.c_str();
  } catch (...) {
    return ClassNameText().c_str();
  }
}
