#include "Shared/Sites/ContentItems/RemedoFieldValue.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Grammar/TimeInterval.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

RemedoFieldValue ParseRemedoFieldValue(UTF8Ref text) {
  std::uint64_t number = 0;
  if (TryParseUnsigned64(text, number) == ParseStatus::Parsed) return number;
  if (const auto interval = TryParseTimeInterval(text)) return RemedoFieldInterval{*interval};
  try {
    return ParseDateTime(text);
  } catch (const std::exception&) {
    // Not a date either: the value stays text.
  }
  return AutoUString<UTF8>(text);
}

void ParseRemedoField(RemedoFieldMap& fields, UTF8Ref text) {
  const std::string_view view = text.View();
  const std::size_t equals = view.find('=');
  if (equals == std::string_view::npos) return;
  fields[std::string(view.substr(0, equals))].push_back(ParseRemedoFieldValue(UTF8Ref(view.substr(equals + 1))));
}

void ReadRemedoFieldValue(DataReader& reader, RemedoFieldValue& value) {
  value = AutoUString<UTF8>();
  std::uint32_t code = 0;
  ReadUint32(reader, code);
  switch (code) {
    case 1: {
      std::uint64_t number = 0;
      ReadUint64(reader, number);
      value = number;
      break;
    }
    case 2: {
      RemedoFieldInterval interval;
      ReadInt64(reader, interval.microseconds);
      value = interval;
      break;
    }
    case 3: {
      DateTime time;
      ReadDateTime(reader, time);
      value = time;
      break;
    }
    case 4: value = ReadSizedTextAs<AutoUString<UTF8>>(reader); break;
    default: break;
  }
}
