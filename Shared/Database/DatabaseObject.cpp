#include "Shared/Database/DatabaseObject.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/XML/RapidXMLReader.h"

namespace {

void AppendEscaped(AutoUString<UTF8>& out, UTF8Ref text) {
  const char* run = text.begin;
  for (const char* p = text.begin; p < text.end; ++p) {
    const char* escape = nullptr;
    switch (*p) {
      case '&': escape = "&amp;"; break;
      case '<': escape = "&lt;"; break;
      case '>': escape = "&gt;"; break;
      case '\r': escape = "&#xd;"; break;
      case '\n': escape = "&#xa;"; break;
      default: continue;
    }
    out.Append(UTF8Ref(run, p));
    out.Append(UTF8Ref(std::string_view(escape)));
    run = p + 1;
  }
  out.Append(UTF8Ref(run, text.end));
}

void AppendElement(AutoUString<UTF8>& out, UTF8Ref name, UTF8Ref text) {
  out.Append("\n\t\t<");
  out.Append(name);
  out.Append(">");
  AppendEscaped(out, text);
  out.Append("</");
  out.Append(name);
  out.Append(">");
}

}  // namespace

FieldsDocumentInvalid::FieldsDocumentInvalid() : ExceptionPL("The stored fields document is not in its form") {}

UTF8Ref DatabaseObject::FindField(UTF8Ref name, std::uint32_t number) const noexcept {
  for (const ContentField& field : Fields)
    if (field.Number == number && field.Name.Ref() == name) return field.Contents.Ref();
  return UTF8Ref();
}

bool DatabaseObject::HasPropertyOverrideField() const noexcept {
  for (const ContentField& field : Fields)
    if (field.Name.Ref() == UTF8Ref("IsPropertyOverride")) return true;
  return false;
}

bool DatabaseObject::IsAnalysisWithProperties() const noexcept {
  return (ID != 0 || IsRemedo) && ContentType == 5 && !HasPropertyOverrideField();
}

AutoUString<UTF8> DatabaseObject::SerializeFieldsXML(const std::vector<ContentField>& fields) {
  AutoUString<UTF8> out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Object>");
  for (const ContentField& field : fields) {
    out.Append("\n\t<Fields>");
    AppendElement(out, "Name", field.Name.Ref());
    AppendElement(out, "Number", FormatDecimalU32(field.Number, 1).Ref());
    AppendElement(out, "Contents", field.Contents.Ref());
    out.Append("\n\t</Fields>");
  }
  out.Append(UTF8Ref(std::string_view(fields.empty() ? "</Object>" : "\n</Object>")));
  return out;
}

void DatabaseObject::ParseFieldsXML(UTF8Ref document, std::vector<ContentField>& fields) {
  const std::unique_ptr<XMLElement> root = ParseXMLDocumentRapid(document);
  if (!root) throw FieldsDocumentInvalid();
  fields.reserve(fields.size() + root->GetChildren().size());
  for (const XMLElement& entry : root->GetChildren()) {
    const std::vector<XMLElement>& parts = entry.GetChildren();
    if (parts.size() < 3) throw FieldsDocumentInvalid();
    ContentField field;
    field.Name.Assign(parts[0].GetText());
    const UTF8Ref number = parts[1].GetText();
    field.Number = number.Empty() ? 0 : ParseUnsigned32(number);
    field.Contents.Assign(parts[2].GetText());
    fields.push_back(std::move(field));
  }
}
