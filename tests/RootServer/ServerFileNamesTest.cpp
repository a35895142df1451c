#include "RootServer/AdminFieldNamePrefix.h"
#include "RootServer/RelaySelectionSettings.h"
#include "RootServer/ServerFileNames.h"

#include "Shared/Database/AdminFieldNames.h"
#include "Shared/Portable/Files/FileName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Every name is joined to a folder as one path element, so each must pass the
// file-name check unchanged.
TEST(ServerFileNamesTest, EveryNameIsOnePathElement) {
  const std::string_view names[] = {
      KeyStorageFolderName,       ClientCertificateFileName,       ClientCACertificateFileName,
      EncryptedClientKeyFileName, LegacyClientCertificateFileName, LegacyClientCACertificateFileName,
      ActionSiteMastheadFileName, RevokedComputersFileName,        RelayListFileName,
      ClientIconFileName,
  };
  for (const std::string_view name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileName(UTF8Ref(name)).Text().View(), name);
  }
}

// The prefix is the one the admin-field store adds to deployment options.
TEST(ServerFileNamesTest, AdminFieldPrefixMarksDeploymentOptions) {
  const std::string stored = std::string(AdminFieldNamePrefix) + "Use701ActionSiteFileNames";
  EXPECT_TRUE(HasDeploymentOptionPrefix(UTF8Ref(stored)));
  EXPECT_EQ(CanonicalAdminFieldName(UTF8Ref("use701actionsitefilenames")).View().substr(0, 2), AdminFieldNamePrefix);
}

// Client settings named "_{app}_{module}_{name}" begin with "_" and hold no blank.
TEST(ServerFileNamesTest, RelaySelectionSettingsAreClientSettingNames) {
  for (const std::string_view name : {AutoSelectableRelaySetting, RelayPrioritySetting, RelayWeightSetting,
                                      AffiliationAdvertisementListSetting}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(name.starts_with("_ORVRelay_"));
    EXPECT_EQ(name.find(' '), std::string_view::npos);
  }
}
