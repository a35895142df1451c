#include "Shared/Sites/IssuingFields.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Dates/DateFormatting.h"
#include "Shared/Portable/Grammar/TimeParsing.h"
#include "Shared/Store/ContentField.h"
#include "Shared/Store/DatabaseObject.h"

#include <string_view>

IssuingFields::IssuingFields(const DatabaseObject& object) : IssuingFields() {
  timeIssuedSet_ = true;
  if (object.ContentType != DatabaseObject::ContentItemType) {
    issuer_ = object.Username;
    issuerSet_ = true;
    timeIssued_ = DateTime(object.CreationTime, TimeZone(0));
  }
  for (const ContentField& field : object.Fields) {
    const std::string_view name = field.Name.Ref().View();
    if (name == "CustomSiteName") {
      customSite_ = CustomSiteName(field.Contents.Ref());
      customSiteSet_ = true;
    } else if (name == "IsOperatorSite") {
      operatorSite_ = field.Contents.Ref().View() == "Yes";
    } else if (name == "Issuer") {
      issuer_ = field.Contents;
      issuerSet_ = true;
    } else if (name == "TimeIssued") {
      timeIssued_ = ParseDateTime(field.Contents.Ref(), TimeZone(0));
    }
  }
}

void IssuingFields::Write(DatabaseObject& object) const {
  if (issuerSet_) object.SetField(UTF8Ref("Issuer"), issuer_.Ref());
  if (timeIssuedSet_) object.SetField(UTF8Ref("TimeIssued"), FormatDateTime(timeIssued_).Ref());
  if (operatorSite_) object.SetField(UTF8Ref("IsOperatorSite"), UTF8Ref("Yes"));
  if (customSiteSet_) object.SetField(UTF8Ref("CustomSiteName"), customSite_.Name());
}

PropagationSite IssuingFields::GetPropagationSite() const {
  if (customSiteSet_) return PropagationSite::CustomSite(customSite_);
  if (operatorSite_) return PropagationSite::OperatorSite(issuer_.Ref());
  return PropagationSite::MasterActionSite();
}

void IssuingFields::SetPropagationSite(const PropagationSite& site) {
  operatorSite_ = site.IsOperator();
  customSiteSet_ = site.IsCustom();
  if (customSiteSet_) customSite_ = site.GetCustomSiteName();
}

void IssuingFields::SetIssuer(UTF8Ref issuer) {
  issuer_ = AutoUString<UTF8>(issuer);
  issuerSet_ = true;
}

void IssuingFields::SetTimeIssued(const DateTime& time) {
  timeIssued_ = time;
  timeIssuedSet_ = true;
}

void AddIssuingSite(const IssuingFields& fields, PropagationSiteSet& sites) {
  if (fields.IsCustomSite())
    sites.AddCustomSite(fields.GetCustomSiteName());
  else
    sites.Add(fields.GetPropagationSite());
}

void WriteIssuingFieldsBinary(DataWriter& writer, const IssuingFields& fields) {
  WriteBool(writer, fields.issuerSet_);
  WriteSizedUString(writer, fields.issuer_.Ref());
  WriteBool(writer, fields.timeIssuedSet_);
  WriteDateTime(writer, fields.timeIssued_);
  WriteBool(writer, fields.operatorSite_);
  WriteBool(writer, fields.customSiteSet_);
  WriteSizedUString(writer, fields.customSite_.Name());
  WriteSizedUString(writer, fields.customSite_.StoreName());
}
