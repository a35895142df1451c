#include "Shared/Portable/JSON/JSONEscape.h"

#include "Shared/Portable/Ascii/CharacterClass.h"

namespace {

// Apostrophe and slash are escaped too, so the text is safe inside HTML
// script blocks and single-quoted attributes.
constexpr CharacterClass JSONEscapedSet =
    CharacterClass().AddRange(0x00, 0x1F).Add('"').Add('\'').Add('/').Add('\\').Add(0x7F);

}  // namespace

void JSONEscape(UTF8Ref text, UTextReceiver<UTF8>& receiver) {
  const char* end = text.begin + text.Length();
  const char* run = text.begin;
  for (const char* c = text.begin; c < end; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (!JSONEscapedSet.Contains(byte)) continue;
    if (run < c) receiver.Receive(UTF8Ref(run, c));
    run = c + 1;
    switch (byte) {
      case '\b': receiver.Receive("\\b"); break;
      case '\t': receiver.Receive("\\t"); break;
      case '\n': receiver.Receive("\\n"); break;
      case '\f': receiver.Receive("\\f"); break;
      case '\r': receiver.Receive("\\r"); break;
      case '"': receiver.Receive("\\\""); break;
      case '\\': receiver.Receive("\\\\"); break;
      default: {
        const char escape[6] = {'\\', 'u', '0', '0', HexDigitCharacter(byte >> 4), HexDigitCharacter(byte)};
        receiver.Receive(UTF8Ref(escape, escape + 6));
      }
    }
  }
  if (run < end) receiver.Receive(UTF8Ref(run, end));
}
