// Writes compact JSON (no blanks, no line breaks) into a text receiver as it
// is called: nothing is buffered. The writer keeps no stack of open brackets
// and checks nothing: the caller opens and closes containers and writes keys
// only inside objects. The output is not owned and must outlive the writer.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/SharingPtr.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UTextReceiver.h"

#include <cstdint>

class JSONValue;

// A tree holds a null pointer where a value should be.
class UnknownJSONType : public DebuggableException {};

class JSONWriter {
public:
  explicit JSONWriter(UTextReceiver<UTF8>& output) noexcept : output_(output) {}
  JSONWriter(const JSONWriter&) = delete;
  JSONWriter& operator=(const JSONWriter&) = delete;
  virtual ~JSONWriter() = default;

  // The quoted, escaped name and ":"; the member's value then gets no comma.
  virtual JSONWriter& Key(UTF8Ref name);
  // "," when a value was completed at this level; then marks one as completed.
  virtual JSONWriter& Separate();
  // "," when due, then the bracket; the first value inside gets no comma.
  virtual JSONWriter& Open(UTF8Ref bracket);
  virtual JSONWriter& Close(UTF8Ref bracket);

  // The output's Start and End.
  JSONWriter& StartDocument();
  JSONWriter& EndDocument();

  JSONWriter& StartObject() { return Open("{"); }
  JSONWriter& EndObject() { return Close("}"); }
  JSONWriter& StartArray() { return Open("["); }
  JSONWriter& EndArray() { return Close("]"); }

  // The text quoted and escaped (JSONEscape); UTF-8 beyond ASCII stays raw.
  JSONWriter& WriteString(UTF8Ref text);
  JSONWriter& WriteString(const char* begin, const char* end) { return WriteString(UTF8Ref(begin, end)); }
  JSONWriter& WriteStringValue(const char* begin, const char* end) { return WriteString(UTF8Ref(begin, end)); }
  JSONWriter& WriteValue(const AutoUString<UTF8>& text) { return WriteString(text.Ref()); }
  // The text unchanged: for numbers formatted by the caller.
  JSONWriter& WriteRaw(UTF8Ref text);
  JSONWriter& WriteBool(bool value);
  JSONWriter& WriteBool(const bool* value);
  JSONWriter& WriteNull();
  // Despite the name, a signed 64-bit decimal: "-5", "0".
  JSONWriter& WriteUnsigned(std::int64_t value);
  // FormatFloatingPoint's text for the value and resolution, with a 0 put
  // before a leading point (see WriteJSONNumber). Non-finite values are
  // written as that formatter's texts ("+infinity", "NaN"), which are not JSON.
  JSONWriter& WriteFloat(double value, double resolution);
  JSONWriter& WriteFloat(double value) { return WriteFloat(value, 0.001); }

  // A whole tree: object members in their byte order, floats at resolution
  // 0.001. Works without recursion, so any depth can be written. A null
  // pointer in the tree raises UnknownJSONType (what came before stays written).
  JSONWriter& WriteJSONValue(const SharingPtr<JSONValue>& value);

protected:
  // A quote, the text through JSONEscape, a quote.
  void WriteQuoted(UTF8Ref text);
  UTextReceiver<UTF8>& Output() noexcept { return output_; }

private:
  UTextReceiver<UTF8>& output_;
  bool separate_ = false;
};

// Writes a formatted decimal number so that JSON readers accept it: a point
// with no digit before it (".5", "-.25") gets a 0 put before it ("0.5",
// "-0.25"); any other text passes unchanged.
void WriteJSONNumber(UTF8Ref number, UTextReceiver<UTF8>& output);
