// One site as the site queries list it: an external site (kind 0), the
// action site (kind 1) or a custom site (kind 3, SiteID 0), with its
// subscription data. The row form of the server data stream is fixed field
// by field: its readers depend on it byte for byte.
#pragma once

#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Sites/SiteIndex.h"
#include "Shared/Store/SearchDefinition.h"

#include <cstdint>

class DataWriter;

struct ORVSite {
  // 0, 1 or 3; written as one byte.
  std::uint32_t kind = 0;
  std::int32_t siteID = 0;
  std::int32_t oldSiteID = 0;
  AutoUString<UTF8> name;
  AutoUString<UTF8> url;
  AutoUString<UTF8> displayName;
  std::int32_t completeVersion = 0;
  std::int32_t latestVersion = 0;
  bool subscribed = false;
  bool globallyReadable = false;
  AutoUString<UTF8> creator;
  DateTime created;
  DateTime modified;
  AutoUString<UTF8> description;
  AutoUString<UTF8> masthead;
  std::uint8_t subscriptionMode = 0;
  // Parsed from subscriptionGroup; empty when that is empty.
  SearchDefinition subscriptionSearch;
  AutoUString<UTF8> subscriptionGroup;
  // In the deployment's default text encoding, kept as bytes.
  AutoUString<Local8Bit> subscribeSMIME;
  AutoUString<Local8Bit> unsubscribeSMIME;
  // Four characters packed big-endian; 0 for none.
  std::uint32_t domainID = 0;
};

void WriteServerDataRow(DataWriter& writer, const ORVSite& site);

// What the site index takes from a site.
SiteIndexRow ToSiteIndexRow(const ORVSite& site);
