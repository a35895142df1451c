// One stored content object in memory: the columns of its object-definition
// row and its named, numbered fields, in the order read or added. The fields
// travel to and from the database as one XML text, the stored fields document;
// this class knows nothing of SQL.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/ContentField.h"

#include <array>
#include <cstdint>
#include <vector>

// A stored fields document without a root element.
class StoredFieldsWithoutRoot : public DebuggableException {};
// A field element of a stored fields document with fewer than its three child
// elements (name, number, contents).
class StoredFieldIncomplete : public DebuggableException {};

// The two version vectors of an object as full counter arrays, and the time
// of its version, as site exporters take them.
struct DatabaseObjectVersionStamp {
  std::array<std::uint32_t, ManyVersion::MaximumCounters> FirstVersion{};
  std::array<std::uint32_t, ManyVersion::MaximumCounters> LatestVersion{};
  std::int64_t CreationTime = 0;
};

class DatabaseObject {
public:
  // The content type codes of stored objects that the code names.
  static constexpr std::uint32_t ContentItemType = 0;
  static constexpr std::uint32_t SiteFileType = 2;
  static constexpr std::uint32_t PropertyType = 5;
  static constexpr std::uint32_t ActionType = 7;

  // SITENAMEMAP identifier: negative for the action site.
  std::int32_t SiteID = 0;
  // The second half of the object's key.
  bool IsRemedo = false;
  std::uint32_t ContentType = 0;
  // 1 marks a stopped or hidden version.
  std::uint32_t ParentID = 0;
  std::uint32_t ID = 0;
  // Microseconds since 1970, UTC.
  std::int64_t CreationTime = 0;
  AutoUString<UTF8> Username;
  AutoUString<UTF8> Sitename;
  AutoUString<UTF8> Name;
  ManyVersion FirstVersion;
  ManyVersion LatestVersion;
  std::vector<ContentField> Fields;

  // Sets the field of that name with Number 0, adding it when missing; the
  // name "Name" also sets the Name member.
  void SetField(UTF8Ref name, UTF8Ref value);
  // Appends the next value of a repeated field: its Number is one more than
  // the largest of that name, and at least 1.
  void AddField(UTF8Ref name, UTF8Ref value);
  void AppendField(UTF8Ref name, UTF8Ref value, std::uint32_t number);
  // The Contents of the first field of that name and number, valid while the
  // object is unchanged; {null, null} when there is none, so a caller can
  // tell an absent field from an empty one by the begin pointer.
  UTF8Ref FindField(UTF8Ref name, std::uint32_t number) const noexcept;
  void ClearFields() noexcept { Fields.clear(); }

  void SetCreationTime(std::int64_t time) noexcept { CreationTime = time; }
  // The stop mark of a stopped version.
  void MarkStopped(UTF8Ref userName, std::int64_t time);

  // An object with ID 0 and IsRemedo clear is empty.
  bool HasIdentity() const noexcept { return ID != 0 || IsRemedo; }
  bool HasCustomSiteName() const noexcept;
  // Only the exact text "Yes" counts.
  bool IsOperatorSiteObject() const noexcept;
  bool IsExternalSiteObject() const noexcept { return SiteID >= 0; }
  bool HasPropertyOverrideField() const noexcept;
  bool IsProperty() const noexcept;
  bool IsPropertyOverride() const noexcept;
  bool IsActionObject() const noexcept;

  // The custom site name, else the operator's name for an operator-site
  // object, else the external site's name without its version suffix, else
  // "ActionSite". A suffix that is not a number raises the error of
  // ParseUnsigned32.
  AutoUString<UTF8> GetOwnerSiteName() const;
  DatabaseObjectVersionStamp GetVersionStamp() const;

  // The stored fields document: one "Fields" element per field with "Name",
  // "Number" and "Contents", indented by TABs; CR and LF in values are written
  // as character references so they come back unchanged.
  static AutoUString<UTF8> SerializeFieldsXML(const std::vector<ContentField>& fields);
  // Appends the fields of a stored fields document. Each field element's
  // first three child elements, by position, are its name, number and
  // contents. Malformed XML raises the XML library's parse error; a document
  // without a root StoredFieldsWithoutRoot; a field element with fewer than
  // three children StoredFieldIncomplete; a number that is not decimal the
  // errors of ParseUnsigned32. Nothing is appended when any of these is
  // raised.
  static void ParseFieldsXML(UTF8Ref text, std::vector<ContentField>& fields);
};
