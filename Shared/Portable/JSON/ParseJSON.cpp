#include "Shared/Portable/JSON/ParseJSON.h"

#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/JSON/JSONParser.h"
#include "Shared/Portable/JSON/JSONValueMaker.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Text/TextEncodingDataLabeller.h"

SharingPtr<JSONValue> ParseJSON(DataReader& reader) {
  JSONValueMaker maker;
  JSONParser parser;
  parser.SetReceiver(&maker);
  TextEncodingDataLabeller<UTF8> labeller(&parser);
  DataReader::CopyTo(reader, labeller);
  return maker.GetValue();
}

SharingPtr<JSONValue> ParseJSONText(UTF8Ref text) {
  ConstDataReader reader(text.AsData());
  return ParseJSON(reader);
}

SharingPtr<JSONValue> ParseJSONFile(const FileLocation& location) {
  WindowsPlatform::FileReadingPath path(location);
  FileReader reader(path);
  return ParseJSON(reader);
}
