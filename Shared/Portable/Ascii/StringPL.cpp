#include "Shared/Portable/Ascii/StringPL.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

namespace {

constexpr std::uint64_t LargestAllocation = 0xFFFFFFF7;
constexpr std::uint64_t SmallestFormatBuffer = 64;

}  // namespace

const char* StringPLOutOfBoundsException::what() const noexcept { return "StringPLOutOfBoundsException"; }

StringPL::Header* StringPL::HeaderOf(char* text) noexcept {
  return reinterpret_cast<Header*>(text - sizeof(Header));
}

const StringPL::Header* StringPL::HeaderOf(const char* text) noexcept {
  return reinterpret_cast<const Header*>(text - sizeof(Header));
}

char* StringPL::EmptyText() noexcept {
  struct EmptyBlock {
    Header header;
    char text[1];
  };
  static_assert(offsetof(EmptyBlock, text) == sizeof(Header));
  // Constant-initialised, so it exists before any static string is built.
  static constinit EmptyBlock empty = {{1, 0}, {0}};
  return empty.text;
}

char* StringPL::Allocate(std::uint64_t n) {
  if (n > LargestAllocation) throw StringPLOutOfBoundsException();
  if (n < 2) return EmptyText();
  void* block = ::operator new(sizeof(Header) + n);
  new (block) Header{static_cast<std::uint32_t>(n), 0};
  char* text = static_cast<char*>(block) + sizeof(Header);
  text[0] = 0;
  return text;
}

void StringPL::Release(char* text) noexcept {
  if (text != EmptyText()) ::operator delete(HeaderOf(text));
}

StringPL::StringPL() noexcept : text_(EmptyText()) {}

StringPL::StringPL(const char* text) : text_(EmptyText()) {
  if (text != nullptr) Append(text, std::strlen(text));
}

StringPL::StringPL(const StringPL& other) : text_(EmptyText()) { Append(other.text_, other.Length()); }

StringPL::StringPL(StringPL&& other) noexcept : text_(other.text_) { other.text_ = EmptyText(); }

StringPL& StringPL::operator=(StringPL other) noexcept {
  std::swap(text_, other.text_);
  return *this;
}

StringPL::~StringPL() { Release(text_); }

std::uint32_t StringPL::Length() const noexcept { return HeaderOf(text_)->length; }

std::uint32_t StringPL::Capacity() const noexcept { return HeaderOf(text_)->capacity; }

void StringPL::Append(const char* characters, std::size_t count) {
  // Nothing to add leaves the shared empty buffer untouched.
  if (count == 0) return;
  const std::uint32_t length = Length();
  const std::uint64_t needed = std::uint64_t{length} + count + 1;
  if (needed > Capacity()) {
    std::uint64_t capacity = std::max<std::uint64_t>(Capacity(), 1);
    while (capacity < needed) capacity *= 2;
    char* grown = Allocate(capacity);
    std::memcpy(grown, text_, length);
    // Copied before the old block goes, in case the characters lie in it.
    std::memcpy(grown + length, characters, count);
    Release(text_);
    text_ = grown;
  } else {
    std::memmove(text_ + length, characters, count);
  }
  text_[needed - 1] = 0;
  HeaderOf(text_)->length = static_cast<std::uint32_t>(needed - 1);
}

void StringPL::Format(const char* format, ...) {
  std::uint64_t size = std::max<std::uint64_t>(SmallestFormatBuffer, Capacity());
  for (;;) {
    char* buffer = Allocate(size);
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    if (written >= 0 && static_cast<std::uint64_t>(written) < size) {
      HeaderOf(buffer)->length = static_cast<std::uint32_t>(written);
      Release(text_);
      text_ = buffer;
      return;
    }
    Release(buffer);
    // A format the library rejects would never fit however large the buffer.
    if (written < 0) throw StringPLOutOfBoundsException();
    size *= 2;
  }
}

int StringPL::Find(const char* text, int start) const noexcept {
  const std::string_view whole(text_, Length());
  if (start < 0 || static_cast<std::size_t>(start) > whole.size()) return -1;
  const std::size_t found = whole.find(text == nullptr ? std::string_view() : std::string_view(text),
                                       static_cast<std::size_t>(start));
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

StringPL StringPL::Substring(int start, int count) const {
  const std::uint32_t length = Length();
  if (start < 0 || count < 0 || static_cast<std::uint32_t>(start) > length) throw StringPLOutOfBoundsException();
  StringPL result;
  result.Append(text_ + start, std::min<std::uint32_t>(static_cast<std::uint32_t>(count), length - static_cast<std::uint32_t>(start)));
  return result;
}

bool StringPL::operator==(const char* text) const noexcept {
  return std::string_view(text_, Length()) == (text == nullptr ? std::string_view() : std::string_view(text));
}
