// What the check of a content item's signature needs from the server's data:
// the site row and gathered folder of a site, the deployment's masthead, the
// certificates stored for a site, an item's stored signed text and the name of
// a site's directory listing. The server implements it over its database.
#pragma once

#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Net/RelayProtocol.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoX509Stack.h"
#include "Shared/Sites/ORVSite.h"

#include <cstdint>

class Masthead;
class PropagationSite;
struct ORVRemedoID;

class AuthenticationInterface {
public:
  virtual ~AuthenticationInterface() = default;

  // Failures propagate.
  virtual ORVSite GetSite(std::int32_t siteID) = 0;
  // The folder the site was gathered into.
  virtual FileLocation GetSiteDirectory(std::int32_t siteID) = 0;
  // The masthead stored in the database.
  virtual const Masthead& GetMasthead() = 0;
  // The certificates stored for the site, which may complete a signer's chain.
  virtual AutoX509Stack GetCertificates(const PropagationSite& site) = 0;
  // The "SMIME" field of the item's current stored object, in the content
  // character set and labelled with it.
  virtual AutoUString<IANANamedTextEncoding> GetSignedContent(const ORVRemedoID& id) = 0;
  // The file name of a site's directory listing in its folder.
  virtual UTF8Ref GetSiteDirectoryListing() { return UTF8Ref(SiteDirectoryListingName); }
};
