#include "Shared/Store/DatabaseObject.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLTreeParser.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/VersionedName.h"

#include <algorithm>

namespace {

bool SameName(const ContentField& field, UTF8Ref name) noexcept { return field.Name.View() == name.View(); }

const ContentField* FindFirst(const std::vector<ContentField>& fields, UTF8Ref name, std::uint32_t number) noexcept {
  for (const ContentField& field : fields)
    if (field.Number == number && SameName(field, name)) return &field;
  return nullptr;
}

void WriteTextElement(XMLWriter& writer, const char* name, UTF8Ref text) {
  writer.StartElement(name).WriteText(text).EndElement();
}

}  // namespace

void DatabaseObject::SetField(UTF8Ref name, UTF8Ref value) {
  if (name.View() == "Name") Name.Assign(value);
  for (ContentField& field : Fields) {
    if (field.Number == 0 && SameName(field, name)) {
      field.Contents.Assign(value);
      return;
    }
  }
  Fields.push_back(MakeContentField(name, 0, value));
}

void DatabaseObject::AddField(UTF8Ref name, UTF8Ref value) {
  std::uint32_t largest = 0;
  for (const ContentField& field : Fields)
    if (SameName(field, name)) largest = std::max(largest, field.Number);
  Fields.push_back(MakeContentField(name, largest + 1, value));
}

void DatabaseObject::AppendField(UTF8Ref name, UTF8Ref value, std::uint32_t number) {
  Fields.push_back(MakeContentField(name, number, value));
}

UTF8Ref DatabaseObject::FindField(UTF8Ref name, std::uint32_t number) const noexcept {
  const ContentField* field = FindFirst(Fields, name, number);
  return field ? field->Contents.Ref() : UTF8Ref();
}

void DatabaseObject::MarkStopped(UTF8Ref userName, std::int64_t time) {
  ParentID = 1;
  Username.Assign(userName);
  CreationTime = time;
}

bool DatabaseObject::HasCustomSiteName() const noexcept {
  const ContentField* field = FindFirst(Fields, "CustomSiteName", 0);
  return field && !field->Contents.Empty();
}

bool DatabaseObject::IsOperatorSiteObject() const noexcept {
  const ContentField* field = FindFirst(Fields, "IsOperatorSite", 0);
  return field && field->Contents.View() == "Yes";
}

bool DatabaseObject::HasPropertyOverrideField() const noexcept {
  return std::any_of(Fields.begin(), Fields.end(),
                     [](const ContentField& field) { return SameName(field, "IsPropertyOverride"); });
}

bool DatabaseObject::IsProperty() const noexcept {
  return HasIdentity() && ContentType == PropertyType && !HasPropertyOverrideField();
}

bool DatabaseObject::IsPropertyOverride() const noexcept {
  return HasIdentity() && ContentType == PropertyType && HasPropertyOverrideField();
}

bool DatabaseObject::IsActionObject() const noexcept {
  // Type 8 is an action object as well.
  return HasIdentity() && (ContentType == ActionType || ContentType == ActionType + 1);
}

AutoUString<UTF8> DatabaseObject::GetOwnerSiteName() const {
  if (HasCustomSiteName()) return AutoUString<UTF8>(FindField("CustomSiteName", 0));
  if (IsOperatorSiteObject()) return Username;
  if (IsExternalSiteObject()) return StripSiteNameVersion(Sitename);
  return AutoUString<UTF8>(UTF8Ref("ActionSite"));
}

DatabaseObjectVersionStamp DatabaseObject::GetVersionStamp() const {
  DatabaseObjectVersionStamp stamp;
  for (std::size_t i = 0; i < ManyVersion::MaximumCounters; ++i) {
    stamp.FirstVersion[i] = FirstVersion.Counter(i);
    stamp.LatestVersion[i] = LatestVersion.Counter(i);
  }
  stamp.CreationTime = CreationTime;
  return stamp;
}

AutoUString<UTF8> DatabaseObject::SerializeFieldsXML(const std::vector<ContentField>& fields) {
  AutoUString<UTF8> document;
  UStringReceiver<AutoUString<UTF8>> receiver(document);
  XMLWriter writer(receiver, XMLLayout::Indented);
  writer.SetLineBreakEscaping(true);
  writer.StartDocument();
  writer.StartElement("Object");
  for (const ContentField& field : fields) {
    writer.StartElement("Fields");
    WriteTextElement(writer, "Name", field.Name);
    WriteTextElement(writer, "Number", FormatDecimalU32(field.Number, 1).Ref());
    WriteTextElement(writer, "Contents", field.Contents);
    writer.EndElement();
  }
  writer.Finish(true);
  return document;
}

void DatabaseObject::ParseFieldsXML(UTF8Ref text, std::vector<ContentField>& fields) {
  XMLTreeParser tree;
  ParseXMLRapid(text, tree);
  if (!tree.HasRoot()) throw StoredFieldsWithoutRoot();
  const std::unique_ptr<XMLElement> root = tree.TakeRoot();

  // Every field is read before any is appended, so a refused document leaves
  // the caller's vector as it was.
  std::vector<ContentField> read;
  read.reserve(root->GetChildren().size());
  for (const XMLElement& element : root->GetChildren()) {
    const std::vector<XMLElement>& parts = element.GetChildren();
    if (parts.size() < 3) throw StoredFieldIncomplete();
    const UTF8Ref number = parts[1].GetText();
    read.push_back(MakeContentField(parts[0].GetText(), number.Empty() ? 0 : ParseUnsigned32(number),
                                    parts[2].GetText()));
  }
  fields.reserve(fields.size() + read.size());
  std::move(read.begin(), read.end(), std::back_inserter(fields));
}
