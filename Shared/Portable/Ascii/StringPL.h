// A counted, zero-terminated 8-bit string kept for older components. It is one
// pointer to its characters; the capacity (terminator included) and the length
// lie as two 32-bit values just before them. All empty strings share one
// static buffer that is never written or freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

// An index, count or size outside what the string holds or can hold.
class StringPLOutOfBoundsException : public std::exception {
public:
  const char* what() const noexcept override;
};

class StringPL {
public:
  StringPL() noexcept;
  // A null pointer gives the empty string.
  StringPL(const char* text);
  StringPL(const StringPL& other);
  StringPL(StringPL&& other) noexcept;
  StringPL& operator=(StringPL other) noexcept;
  ~StringPL();

  // Grows by doubling the capacity until the text fits. The characters may
  // lie in this string.
  void Append(const char* characters, std::size_t count);
  // Replaces the text by the printf-style result; a result that would need a
  // buffer of 0xFFFFFFF8 bytes or more, or that cannot be formatted, raises
  // StringPLOutOfBoundsException.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The first index at or after start where text occurs, or -1 (also for a
  // start outside the string).
  int Find(const char* text, int start = 0) const noexcept;
  // At most count characters from start, clipped to the end. A negative start
  // or count, or a start beyond the length, raises StringPLOutOfBoundsException.
  StringPL Substring(int start, int count) const;

  bool operator==(const char* text) const noexcept;

  std::uint32_t Length() const noexcept;
  std::uint32_t Capacity() const noexcept;
  const char* CStr() const noexcept { return text_; }

private:
  struct Header {
    std::uint32_t capacity;
    std::uint32_t length;
  };

  // Room for n characters, terminator included: the shared empty buffer below
  // 2, else a new block.
  static char* Allocate(std::uint64_t n);
  static void Release(char* text) noexcept;
  static Header* HeaderOf(char* text) noexcept;
  static const Header* HeaderOf(const char* text) noexcept;
  static char* EmptyText() noexcept;

  char* text_;
};
