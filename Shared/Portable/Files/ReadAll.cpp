#include "Shared/Portable/Files/ReadAll.h"

#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

std::string ReadAllToString(DataReader& reader) {
  std::string text;
  StringReceiver receiver(text);
  DataReader::CopyTo(reader, receiver);
  return text;
}

AutoUString<UTF8> ReadAllToUString(DataReader& reader) {
  const std::string text = ReadAllToString(reader);
  return AutoUString<UTF8>(UTF8Ref(text));
}
