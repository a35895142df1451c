#include "Shared/Portable/Lines/TextFileLineReader.h"

#include "Shared/Portable/Charsets/TextEncodings.h"

TextFileLineReader::TextFileLineReader(const FileLocation& location)
    : loop_(MutableData(buffer_, sizeof buffer_), location, 0, SystemTextEncoding().Name()) {
  Advance();
}

void TextFileLineReader::Advance() {
  if (loop_.AtEndOfFile() && loop_.BufferUsedUp()) {
    hasLine_ = false;
    return;
  }
  line_.Clear();
  bool complete = false;
  while (!complete) {
    loop_.AppendLineAsUTF8(line_);
    complete = loop_.Next();
  }
  hasLine_ = true;
}
