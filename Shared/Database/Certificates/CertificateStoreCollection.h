// The certificates that travel with each of the deployment's own sites, read
// from SITE_SUPPORTING_CERTIFICATES and CERTIFICATES into one stack per site.
// A filter may leave rows out. The collection is not locked: fill it, then
// read it on one thread.
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Sites/PropagationSite.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class DatabaseConnection;

// One live site/certificate row. The tag is empty for the master action
// site, the operator's name for an operator site, the custom site's name for
// a custom site.
struct CertificateRow {
  std::uint8_t SiteType = 0;
  AutoUString<UTF8> SiteTag;
  std::string SHA1Hash;
  std::string Certificate;
};

struct SiteSupportingCertificatesQuery {
  static constexpr std::string_view Text =
      "select SiteType, SiteTag, S.SHA1Hash, Certificate \nfrom SITE_SUPPORTING_CERTIFICATES S inner join "
      "CERTIFICATES C \non S.SHA1Hash = C.SHA1Hash where S.IsDeleted = 0 \n";
};

class CertificateStoreCollection {
public:
  void Clear() noexcept { stores_.clear(); }
  // The site's stack, made (empty) and kept when it has none.
  AutoX509Stack& GetOrCreate(const PropagationSite& site);
  // The site's stack, or one shared empty stack that is never stored.
  const AutoX509Stack& GetCertificates(const PropagationSite& site) const;

private:
  std::map<PropagationSite, SharedX509Stack> stores_;
};

// Decides which rows stay out of a collection; this one keeps every row.
class GetCertificateStoreCollectionFilter {
public:
  virtual ~GetCertificateStoreCollectionFilter() = default;
  virtual bool Exclude(const CertificateRow& row);
};

// Every live row, in database order.
void FetchSiteSupportingCertificates(DatabaseConnection& connection, RowReceiver<CertificateRow>& receiver);

// Empties the collection and fills it with the rows the filter keeps, each
// site's certificates in database order. A row of another site type raises
// RequirementFailure, a stored certificate that is no DER CreateX509Failed;
// the rows before stay in the collection.
void GetCertificateStoreCollection(DatabaseConnection& connection, CertificateStoreCollection& collection,
                                   GetCertificateStoreCollectionFilter& filter);
