// The writer rows of custom sites (CUSTOM_SITE_WRITERS) as writer entries:
// one entry with one grant per live row of a live operator. Every row's
// SignedData is checked against its key fields first; a row changed behind
// the server's back ends the read with SignedDataVerificationFailure.
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Sites/CustomSiteWriters.h"

#include <cstdint>
#include <optional>
#include <string_view>

class DatabaseConnection;
class MastheadLoader;

struct FetchCustomSiteWritersStatement {
  // The same text serves every database kind.
  static constexpr std::string_view Text =
      "select  CSW.Sitename,  \n"
      "        U.MastheadUsername,  \n"
      "        CSW.UserID, \n"
      "        CSW.IsOwner,  \n"
      "        CSW.AuthorizingMasterOperatorID,  \n"
      "        CSW.AuthorizingOwnerID, \n"
      "        CSW.ServerID, \n"
      "        CSW.Certificate, \n"
      "        CSW.SupportingCerts, \n"
      "        CSW.SignedData \n"
      "from    CUSTOM_SITE_WRITERS CSW  \n"
      "        INNER JOIN USERINFO U \n"
      "        on ( CSW.UserID = U.UserID and U.IsDeleted = 0 ) \n"
      "where   CSW.IsDeleted = 0 \n";
};

// Puts each row under its site and operator name, replacing what an earlier
// row of the same site and operator (any letter case) left there.
class MakeWriterMap : public RowReceiver<CustomSiteWriterEntry> {
public:
  explicit MakeWriterMap(CustomSiteWritersMap& writers) noexcept : writers_(&writers) {}

  void Row(const CustomSiteWriterEntry& row) override;

private:
  CustomSiteWritersMap* writers_;
};

// Checks one writer row's stored signature against its key fields;
// SignedDataVerificationFailure names the first field that differs. `verify`
// is the server's signing setting: without it the signature is not judged.
void VerifyCustomSiteWriterRow(const MastheadLoader& loader, bool verify, UTF8Ref signedData,
                               const CustomSiteName& site, bool isOwner, bool isDeleted, std::int32_t userID,
                               std::optional<std::int32_t> authorizingMasterOperatorID,
                               std::optional<std::int32_t> authorizingOwnerID);

void FetchCustomSiteWriters(const MastheadLoader& loader, bool verify, RowReceiver<CustomSiteWriterEntry>& receiver,
                            DatabaseConnection& connection);
// Empties the map, then fills it through MakeWriterMap.
void FetchCustomSiteWriterMap(const MastheadLoader& loader, bool verify, CustomSiteWritersMap& writers,
                              DatabaseConnection& connection);
