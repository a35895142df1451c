#include "Shared/Sites/ORVSite.h"

#include "Shared/Database/Interface/TargetingBinary.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"

void WriteServerDataRow(DataWriter& writer, const ORVSite& site) {
  WriteUint8(writer, static_cast<std::uint8_t>(site.kind));
  WriteInt32(writer, site.siteID);
  WriteInt32(writer, site.oldSiteID);
  WriteSizedUString(writer, site.name.Ref());
  WriteSizedUString(writer, site.url.Ref());
  WriteSizedUString(writer, site.displayName.Ref());
  WriteInt32(writer, site.completeVersion);
  WriteInt32(writer, site.latestVersion);
  WriteBool(writer, site.subscribed);
  WriteBool(writer, site.globallyReadable);
  WriteSizedUString(writer, site.creator.Ref());
  WriteDateTime(writer, site.created);
  WriteDateTime(writer, site.modified);
  WriteSizedUString(writer, site.description.Ref());
  WriteSizedUString(writer, site.masthead.Ref());
  WriteUint8(writer, site.subscriptionMode);
  WriteSearchDefinitionBinary(writer, site.subscriptionSearch);
  WriteSizedUString(writer, site.subscriptionGroup.Ref());
  WriteSizedData(writer, ConstData(site.subscribeSMIME.Begin(), site.subscribeSMIME.Length()));
  WriteSizedData(writer, ConstData(site.unsubscribeSMIME.Begin(), site.unsubscribeSMIME.Length()));
  WriteUint32(writer, site.domainID);
}

SiteIndexRow ToSiteIndexRow(const ORVSite& site) {
  SiteIndexRow row;
  row.siteType = site.kind;
  row.siteID = static_cast<std::uint32_t>(site.siteID);
  row.oldSiteID = static_cast<std::uint32_t>(site.oldSiteID);
  row.name = site.name;
  row.url = site.url;
  return row;
}
