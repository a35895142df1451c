#include "Shared/Database/ObjectDefinitionRow.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"

#include <algorithm>

namespace {

// Far below what a count may claim; the list grows beyond it as entries arrive.
constexpr std::uint32_t ReserveLimit = 64;

void CheckFieldCodes(const std::vector<ContentField>& fields) {
  for (const ContentField& field : fields)
    if (field.Code > 0xFF) throw ObjectRowValueTooLarge();
}

}  // namespace

ObjectRowValueTooLarge::ObjectRowValueTooLarge()
    : ExceptionPL("A field code or content type does not fit the one byte of the object row") {}

void WriteObjectFieldList(DataWriter& writer, const std::vector<ContentField>& fields) {
  CheckFieldCodes(fields);
  WriteUint32(writer, static_cast<std::uint32_t>(fields.size()));
  for (const ContentField& field : fields) {
    WriteUint8(writer, static_cast<std::uint8_t>(field.Code));
    WriteUint32(writer, field.Number);
    WriteSizedUString(writer, field.Name.Ref());
    WriteSizedUString(writer, field.Contents.Ref());
  }
}

void ReadObjectFieldList(DataReader& reader, std::vector<ContentField>& fields) {
  std::uint32_t count = 0;
  ReadUint32(reader, count);
  std::vector<ContentField> read;
  read.reserve(std::min(count, ReserveLimit));
  for (std::uint32_t i = 0; i < count; ++i) {
    ContentField field;
    std::uint8_t code = 0;
    ReadUint8(reader, code);
    field.Code = code;
    ReadUint32(reader, field.Number);
    ReadSizedData(reader, field.Name);
    ReadSizedData(reader, field.Contents);
    read.push_back(std::move(field));
  }
  fields = std::move(read);
}

void CheckServerDataRow(const DatabaseObject& object) {
  if (object.ContentType > 0xFF) throw ObjectRowValueTooLarge();
  CheckFieldCodes(object.Fields);
}

void WriteObjectDefinitionRow(DataWriter& writer, const DatabaseObject& object) {
  CheckServerDataRow(object);
  WriteUint32(writer, static_cast<std::uint32_t>(object.SiteID));
  WriteBool(writer, object.IsRemedo);
  WriteUint8(writer, static_cast<std::uint8_t>(object.ContentType));
  WriteUint32(writer, object.ParentID);
  WriteUint32(writer, object.ID);
  WriteInt64(writer, object.CreationTime);
  WriteSizedUString(writer, object.Username.Ref());
  WriteSizedUString(writer, object.Sitename.Ref());
  WriteSizedUString(writer, object.Name.Ref());
  object.FirstVersion.Write(writer);
  object.LatestVersion.Write(writer);
  WriteObjectFieldList(writer, object.Fields);
}

void WriteServerDataRow(DataWriter& writer, const DatabaseObject& object) { WriteObjectDefinitionRow(writer, object); }
