// Who issued a piece of operator content, when, and which site holds it: the
// issuer's operator site, a custom site, or (neither) the master action site.
// Converts to and from the stored fields "Issuer", "TimeIssued",
// "IsOperatorSite" and "CustomSiteName"; when both site fields are present the
// custom site wins.
#pragma once

#include "Shared/CustomSites/CustomSiteName.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Text/UStringRef.h"
#include "Shared/Sites/PropagationSite.h"

class DataWriter;
class DatabaseObject;

class IssuingFields {
public:
  // No issuer, the 1970 time, the master action site; nothing marked set.
  IssuingFields() : customSite_(UTF8Ref("")) {}
  // The object's user and creation time (for content types other than 0),
  // then its stored fields, later ones replacing earlier values. The time
  // counts as set even when nothing gives one. An invalid custom site name
  // raises RequirementFailure and a bad time the time parser's error.
  explicit IssuingFields(const DatabaseObject& object);

  // Sets the fields of the parts that are set; "IsOperatorSite" only when it
  // is "Yes".
  void Write(DatabaseObject& object) const;

  PropagationSite GetPropagationSite() const;
  // Takes the site's operator and custom flags and, for a custom site, its
  // name; the issuer is left as it is.
  void SetPropagationSite(const PropagationSite& site);

  void SetIssuer(UTF8Ref issuer);
  void SetTimeIssued(const DateTime& time);
  bool IsInMasterSite() const noexcept { return !operatorSite_ && !customSiteSet_; }

  bool IssuerIsSet() const noexcept { return issuerSet_; }
  UTF8Ref Issuer() const noexcept { return issuer_.Ref(); }
  bool TimeIssuedIsSet() const noexcept { return timeIssuedSet_; }
  const DateTime& TimeIssued() const noexcept { return timeIssued_; }
  bool IsOperatorSite() const noexcept { return operatorSite_; }
  bool IsCustomSite() const noexcept { return customSiteSet_; }
  const CustomSiteName& GetCustomSiteName() const noexcept { return customSite_; }

  friend void WriteIssuingFieldsBinary(DataWriter& writer, const IssuingFields& fields);

private:
  bool issuerSet_ = false;
  AutoUString<UTF8> issuer_;
  bool timeIssuedSet_ = false;
  DateTime timeIssued_;
  bool operatorSite_ = false;
  bool customSiteSet_ = false;
  CustomSiteName customSite_;
};

// Adds the site the content was issued into: a custom site with an empty
// certificate stack, else the site GetPropagationSite names.
void AddIssuingSite(const IssuingFields& fields, PropagationSiteSet& sites);

// Every part, set or not, in member order: flags as bools, texts as sized
// data, the time in the binary time form.
void WriteIssuingFieldsBinary(DataWriter& writer, const IssuingFields& fields);
