#include "Shared/Portable/Logging/NormalizeLineBreaksToCRLF.h"

AutoUString<UTF8> NormalizeLineBreaksToCRLF(UTF8Ref text) {
  AutoUString<UTF8> result;
  const char* run = text.begin;
  for (const char* next = text.begin; next < text.end; ++next) {
    if (*next != '\r' && *next != '\n') continue;
    result.Append(UTF8Ref(run, next));
    result.Append(UTF8Ref("\r\n"));
    if (*next == '\r' && next + 1 < text.end && next[1] == '\n') ++next;
    run = next + 1;
  }
  result.Append(UTF8Ref(run, text.end));
  return result;
}
