// The operator store over the server database: operators and custom-site
// writers read with the server's signing context, every row's signature
// checked before it is handed out.
#pragma once

#include "Shared/Sites/OperatorStore.h"

class MastheadLoader;

class DatabaseOperatorStore : public OperatorStore {
public:
  // The loader must outlive the store. `verify` is the server's signing
  // setting: without it row signatures are not judged.
  DatabaseOperatorStore(const MastheadLoader& loader, bool verify) noexcept : loader_(loader), verify_(verify) {}

  void FetchUserMap(DatabaseConnection& connection, OperatorsByName& operators) override;
  void MakeWriterMap(DatabaseConnection& connection, CustomSiteWritersMap& writers) override;

private:
  const MastheadLoader& loader_;
  bool verify_;
};
