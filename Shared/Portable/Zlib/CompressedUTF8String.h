// A UTF-8 text held compressed in memory, for long texts kept a long time.
// Copies of the handle share one block. A new text is stored plain and handed
// to the compression worker, which deflates it once, and keeps the result only
// when it is smaller; every read inflates it anew, so readers see the same
// text before and after. Handles may be shared between threads: each access
// to a block holds it busy (AcquireBusyBlock), so never read a string while
// this thread holds its block busy.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class BusyBlockGuard;
class XMLElement;
class XMLWriter;

// The stored zlib stream of a string did not inflate to its recorded length.
// The block stays as it is.
class CompressedUTF8StringDecompressionFailure : public DebuggableException {};

class CompressedUTF8String {
public:
  // The empty text.
  CompressedUTF8String();
  // Copies the text into a new block and hands it to CompressionTaskManager.
  explicit CompressedUTF8String(UTF8Ref text);
  // Shares the block.
  CompressedUTF8String(const CompressedUTF8String& other) noexcept;
  CompressedUTF8String& operator=(const CompressedUTF8String& other) noexcept;
  ~CompressedUTF8String();

  // Deflates a plain, non-empty block and keeps the result when it is
  // shorter; nothing otherwise. The compression worker calls it.
  void Compress() const;

  // The text; raises CompressedUTF8StringDecompressionFailure.
  AutoUString<UTF8> GetText() const;
  bool IsEmpty() const;

  // The binary form, lengths little-endian:
  //   uint32 uncompressed length (0: the stored bytes are the plain text)
  //   uint32 stored length n, then the n stored bytes (a zlib stream when compressed)
  // Raises RequiredValueWouldOverflow for stored bytes beyond 32-bit lengths.
  void WriteTo(DataWriter& writer) const;
  // Replaces this handle's block by a new one read in the binary form; a
  // plain result is handed to CompressionTaskManager. On a short source it
  // raises NoMoreData and the handle holds the empty text.
  void ReadFrom(DataReader& reader);
  // The length of the binary form.
  std::uint64_t SerializedSize() const;

  // The XML form is the element's own text. Reading makes a new block of it,
  // handed to CompressionTaskManager; writing puts the text into the element
  // open in the writer, as escaped text or a CDATA section.
  void ReadFromXML(const XMLElement& element);
  void WriteToXML(XMLWriter& writer) const;

private:
  struct Block;
  friend BusyBlockGuard AcquireBusyBlock(const CompressedUTF8String& string);

  Block* block_;
};
