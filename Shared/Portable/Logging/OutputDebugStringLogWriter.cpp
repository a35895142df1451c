#include "Shared/Portable/Logging/OutputDebugStringLogWriter.h"

#include "Shared/Portable/Platform/ThreadName.h"

#include <cerrno>
#include <unistd.h>

namespace {

// One write where the system allows, so that lines of different threads do
// not mix. Output that the debugger cannot take is lost, as it would be there.
void WriteToStandardError(UTF8Ref text) noexcept {
  const char* next = text.begin;
  std::size_t left = text.Length();
  while (left != 0) {
    const ssize_t written = ::write(STDERR_FILENO, next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

bool OutputDebugStringLogWriter::IsCategoryEnabled(UTF8Ref category) { return category == category_.Ref(); }

AutoUString<UTF8> OutputDebugStringLogWriter::FormatEntry(UTF8Ref, UTF8Ref message) {
  AutoUString<UTF8> text(message);
  if (!text.Empty() && text.End()[-1] != '\n') text.Append('\n');
  AutoUString<UTF8> output = CurrentThreadDisplayName();
  output.Append(UTF8Ref(" -- "));
  output.Append(text.Ref());
  WriteToStandardError(output.Ref());
  return text;
}

void OutputDebugStringLogWriter::WriteEntries(const LogEntries&) {}
