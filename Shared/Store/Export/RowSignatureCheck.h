// The check of a stored row's own signature that a site export runs before it
// puts the row's values into a site: the rows that carry operators' rights are
// signed by the server, and one changed in the database behind its back must
// never reach the clients. The server, which can read those signatures, hands
// the exporter its check.
#pragma once

struct StoredSiteDocument;

class RowSignatureCheck {
public:
  virtual ~RowSignatureCheck() = default;
  // Whether the operator row's signature vouches for its ID, its management
  // rights document and their time. A refusal has been logged with its reason.
  virtual bool IsManagementRightsRowSigned(const StoredSiteDocument& row) = 0;
};
