#include "Shared/Portable/Logging/FormatPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

AutoUString<UTF8> FormatPrintf(const char* format, ...) {
  // Most texts fit the first buffer; a longer one grows it to twice plus one
  // and formats again until the text and its terminating zero fit.
  std::vector<char> buffer(128);
  for (;;) {
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    if (length < 0) throw PrintfFormatFailed();
    if (static_cast<std::size_t>(length) < buffer.size())
      return AutoUString<UTF8>(UTF8Ref(buffer.data(), buffer.data() + length));
    buffer.resize(2 * buffer.size() + 1);
  }
}
