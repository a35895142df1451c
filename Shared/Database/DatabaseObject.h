// One stored content object as the server database holds it: its key (site,
// ID, IsRemedo), its version vectors and its named fields. Fields are stored
// as a small XML document ("Object" holding one "Fields" element per field
// with "Name", "Number" and "Contents"); names compare byte for byte and the
// order of the fields is kept.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <vector>

// A stored fields document without its root, or with a field of fewer than
// the three elements name, number and contents.
class FieldsDocumentInvalid : public ExceptionPL {
public:
  FieldsDocumentInvalid();
};

struct ContentField {
  // The code of a known field name; 0 for others. Not stored in the document.
  std::uint32_t Code = 0;
  // 0 for a single value, 1, 2, ... for the values of a repeated field.
  std::uint32_t Number = 0;
  AutoUString<UTF8> Name;
  AutoUString<UTF8> Contents;
};

struct DatabaseObject {
  std::int32_t SiteID = 0;
  bool IsRemedo = false;
  std::uint32_t ContentType = 0;
  std::uint32_t ParentID = 0;
  std::uint32_t ID = 0;
  // Microseconds since 1970-01-01 00:00 UTC.
  std::int64_t CreationTime = 0;
  AutoUString<UTF8> Username;
  AutoUString<UTF8> Sitename;
  AutoUString<UTF8> Name;
  ManyVersion FirstVersion;
  ManyVersion LatestVersion;
  std::vector<ContentField> Fields;

  // The contents of the first field with the name and number; an empty range
  // with a null begin when there is none.
  UTF8Ref FindField(UTF8Ref name, std::uint32_t number) const noexcept;
  bool HasPropertyOverrideField() const noexcept;
  // Has an identity (ID not 0, or a remedo), ContentType 5 and no
  // "IsPropertyOverride" field.
  bool IsAnalysisWithProperties() const noexcept;

  static AutoUString<UTF8> SerializeFieldsXML(const std::vector<ContentField>& fields);
  // Appends the fields of a stored document; the library's parse error for
  // text that is not XML, FieldsDocumentInvalid for a document of another form.
  static void ParseFieldsXML(UTF8Ref document, std::vector<ContentField>& fields);
};
