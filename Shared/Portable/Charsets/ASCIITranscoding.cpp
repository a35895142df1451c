#include "Shared/Portable/Charsets/ASCIITranscoding.h"

#include "Shared/Portable/Charsets/StreamTranscoder.h"
#include "Shared/Portable/Text/UStringBuilder.h"

namespace {

// One unit out per byte in, so the builder's first allocation is its last.
template <class To>
AutoUString<To> Transcode(UStringRef<USAscii> text) {
  UStringBuilder<To> builder(text.Length());
  StreamTranscoder<To, USAscii> transcoder(builder);
  transcoder.Start();
  transcoder.Receive(text);
  transcoder.End();
  return builder.Take();
}

}  // namespace

AutoUString<UTF16> ASCIIToUTF16(UStringRef<USAscii> text) { return Transcode<UTF16>(text); }

AutoUString<UTF8> ASCIIToUTF8(UStringRef<USAscii> text) { return Transcode<UTF8>(text); }
