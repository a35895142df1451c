#include "Shared/Portable/Charsets/TextFiles.h"

#include "Shared/Portable/Charsets/EncodingDetection.h"
#include "Shared/Portable/Charsets/NamedEncodingConversion.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Files/FileWriter.h"

AutoUString<UTF8> ReadTextFile(const FileLocation& location, const IANANamedTextEncoding& defaultEncoding) {
  const std::string bytes = ReadFileBytes(location);
  if (bytes.empty()) return AutoUString<UTF8>();
  const AutoUString<IANANamedTextEncoding> text = DetectByteOrderMark(ConstData(bytes), defaultEncoding);
  return ConvertToUTF8(text.Ref().AsData(), text.EncodingRecord(), InvalidCharacterAction::Substitute);
}

std::string ReadFileBytes(const FileLocation& location) {
  WindowsPlatform::FileReadingPath path(location);
  FileReader reader(path);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(reader.Size()));
  std::uint8_t chunk[4096];
  while (!reader.AtEnd()) {
    MutableData free(chunk, sizeof chunk);
    reader.ReadSome(free);
    bytes.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(free.begin - chunk));
  }
  return bytes;
}

void WriteFileBytes(ConstData bytes, const FileLocation& location) {
  WindowsPlatform::FileWritingPath path;
  path.CreateAlways(location);
  FileWriter(path, 0).Write(bytes);
  path.Close();
}

void WriteFileBytes(const std::string& bytes, const FileLocation& location) {
  WriteFileBytes(ConstData(bytes), location);
}

void WriteFileBytes(const AutoUString<UTF8>& text, const FileLocation& location) {
  WriteFileBytes(text.Ref().AsData(), location);
}
