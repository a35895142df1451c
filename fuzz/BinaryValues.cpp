// The binary value readers: the first input byte picks the reader, the rest
// is its stream. The basic encodings (numbers, sized texts, dates), the
// targeting forms of server data rows, the collections of the action binary
// form, text pair lists, remedo field values, site identities, action ID
// sets, download request targets and result archive sections.
#include "Shared/Database/Interface/TargetingBinary.h"
#include "Shared/Database/Interface/TargetingData.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Sites/ContentItems/RemedoFieldValue.h"
#include "Shared/Sites/Operators/TextPairList.h"
#include "Shared/Sites/SiteIdentity.h"
#include "Shared/Store/Actions/ActionReaders.h"
#include "Shared/Store/Actions/ActionSettings.h"
#include "Shared/Store/Actions/BinaryCollections.h"
#include "Shared/Store/Downloads/DownloadRequestTargetList.h"
#include "Shared/Store/Queries/ResultArchive.h"
#include "Shared/Store/SearchDefinition.h"
#include "fuzz/FuzzSupport.h"

#include <array>
#include <exception>
#include <map>
#include <set>
#include <vector>

namespace {

void ReadBasics(DataReader& reader) {
  std::uint8_t u8 = 0;
  bool flag = false;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  double real = 0;
  AutoUString<UTF8> text;
  Date date;
  TimeOfDay time;
  DateTime dateTime;
  ReadUint8(reader, u8);
  ReadBool(reader, flag);
  ReadUint16(reader, u16);
  ReadInt32(reader, i32);
  ReadInt64(reader, i64);
  ReadDouble(reader, real);
  ReadSizedData(reader, text);
  ReadDate(reader, date);
  ReadTimeOfDay(reader, time);
  ReadDateTime(reader, dateTime);
}

void ReadSection(DataReader& reader) {
  ResultArchiveSectionReader section(reader);
  std::array<std::uint8_t, 1024> buffer;
  while (!section.AtEnd()) {
    MutableData free(buffer.data(), buffer.data() + buffer.size());
    section.ReadSome(free);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int reader = data[0] % 16;
  ConstDataReader stream(FuzzBytes(data + 1, size - 1));
  try {
    switch (reader) {
      case 0: ReadBasics(stream); break;
      case 1: {
        TargetingFields targeting;
        ReadTargetingBinary(stream, targeting);
        break;
      }
      case 2:
        for (std::uint32_t method = ByComputerID; method <= ByGroupSet; ++method) {
          try {
            (void)ReadTargetingDataBinary(stream, static_cast<TargetingMethod>(method));
          } catch (const std::exception&) {
          }
          stream.Rewind();
        }
        break;
      case 3: {
        ComputerNameSet names;
        ReadTextSet(stream, names);
        break;
      }
      case 4: {
        SearchDefinition definition;
        ReadSearchDefinitionBinary(stream, definition);
        break;
      }
      case 5: {
        std::vector<ContentField> fields;
        ReadObjectFieldList(stream, fields);
        break;
      }
      case 6: {
        std::map<AutoUString<UTF8>, AutoUString<UTF8>> map;
        ReadStringMapBinary(stream, map);
        std::set<std::uint32_t> unsignedSet;
        ReadUInt32SetBinary(stream, unsignedSet);
        std::set<std::int32_t> signedSet;
        ReadInt32SetBinary(stream, signedSet);
        break;
      }
      case 7: {
        std::vector<UserRequirementEntry> entries;
        ReadUserRequirementEntriesBinary(stream, entries);
        (void)ReadOptionalFlagBlockBinary(stream);
        (void)ReadOptionalByteBinary(stream);
        (void)ReadOptionalTextBinary(stream);
        (void)ReadOptionalDateTimeBinary(stream);
        break;
      }
      case 8: (void)ReadTextPairList(stream); break;
      case 9: {
        RemedoFieldValue value;
        while (!stream.AtEnd()) ReadRemedoFieldValue(stream, value);
        break;
      }
      case 10: {
        SiteIdentity identity;
        ReadSiteIdentity(stream, identity);
        break;
      }
      case 11: (void)ReadActionIDSet(stream); break;
      case 12: (void)ParseDownloadRequestTargets(stream); break;
      case 13: ReadSection(stream); break;
      default: {
        RemedoFieldMap fields;
        ParseRemedoField(fields, FuzzText(data + 1, size - 1));
        (void)ParseRemedoFieldValue(FuzzText(data + 1, size - 1));
        break;
      }
    }
  } catch (const std::exception&) {
    // NoMoreData, values out of range, malformed forms.
  }
  return 0;
}
