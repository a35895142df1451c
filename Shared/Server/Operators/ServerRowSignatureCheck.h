// The server's check of the operator rows that a site export reads: a row's
// SignedData must be signed as the server signs rows and must hold the digests
// of the values the export uses, so a row changed in the database behind the
// server's back is refused (and logged) instead of published.
#pragma once

#include "Shared/Store/Export/RowSignatureCheck.h"

class MastheadLoader;

class ServerRowSignatureCheck : public RowSignatureCheck {
public:
  // `verify` is the server's signing setting: without it every row passes.
  // The loader must outlive the check.
  ServerRowSignatureCheck(const MastheadLoader& loader, bool verify) noexcept : loader_(loader), verify_(verify) {}

  // Fields 0 (the ID), 25 (the document) and 26 (its time) of the USERINFO
  // row; a refusal logs its reason to "critical".
  bool IsManagementRightsRowSigned(const StoredSiteDocument& row) override;

private:
  const MastheadLoader& loader_;
  bool verify_;
};
