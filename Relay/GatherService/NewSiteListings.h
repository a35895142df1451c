// The site listings that this server has not yet written to disk: every
// SITE_LISTINGS version, of this server or another root server, whose
// many-version the SITE_LISTINGS_PROPAGATED row of its site and origin does
// not cover yet. A listing is marked only after its files were written, so a
// failure leaves it for the next pass. The reader keeps its result set open:
// marks go through another connection.
#pragma once

#include "Shared/Database/ODBCStatement.h"
#include "Shared/Portable/MIME/ManyVersion.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <string>
#include <string_view>

class DatabaseConnection;

struct FetchNewSiteListingsCall {
  static constexpr std::string_view SQLServer = "{call sitelisting_fetchNew}";
  static constexpr std::string_view Relda = "{call sitelisting_fetchNew}";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM dbo.sitelisting_fetchNew()";
};
struct SetSiteListingPropagatedCall {
  static constexpr std::string_view SQLServer = "{call sitelisting_setPropagated( ?, ?, ? )}";
  static constexpr std::string_view Relda = "{call sitelisting_setPropagated( ?, ?, ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT dbo.sitelisting_setPropagated(?, ?, ?)";
};

// One stored version of a site: its signed directory list and its archive.
struct NewSiteListing {
  AutoUString<UTF8> siteTag;
  std::int32_t version = 0;
  std::uint32_t originServerID = 0;
  ManyVersion manyVersion;
  std::string listing;
  std::string fullSite;
};

class NewSiteListingReader {
public:
  // Runs the query; the connection must outlive the reader.
  explicit NewSiteListingReader(DatabaseConnection& connection);

  // The next listing, in the order the database returns them; false after
  // the last.
  bool Next(NewSiteListing& listing);

private:
  ODBCStatement statement_;
};

// Records that this server wrote the site's listing of that origin up to the
// many-version.
void SetSiteListingPropagated(DatabaseConnection& connection, UTF8Ref siteTag, std::uint32_t originServerID,
                              const ManyVersion& manyVersion);
