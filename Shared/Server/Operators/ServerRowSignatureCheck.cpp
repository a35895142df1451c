#include "Shared/Server/Operators/ServerRowSignatureCheck.h"

#include "Shared/Database/Queries/ActionSiteDocuments.h"
#include "Shared/Portable/Dates/DateTime.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Logging/LogCurrentException.h"
#include "Shared/Server/SignedData/SignedDataVerifier.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t UserIDField = 0;
constexpr std::uint32_t ManagementRightsSMIMEField = 25;
constexpr std::uint32_t ManagementRightsModifiedField = 26;

}  // namespace

bool ServerRowSignatureCheck::IsManagementRightsRowSigned(const StoredSiteDocument& row) {
  const std::string id = std::to_string(row.id);
  try {
    SignedDataVerifier verifier(loader_, verify_, row.signedData.Ref(), "USERINFO", id, UserInfoAttributeNames());
    verifier.AddIntField(static_cast<std::int32_t>(row.id), UserIDField)
        .AddTextField(row.document.Ref(), ManagementRightsSMIMEField)
        .AddDateTimeField(DateTime(row.modified, TimeZone()), ManagementRightsModifiedField)
        .Verify();
    return true;
  } catch (const DebuggableException&) {
    LogCurrentException(UTF8Ref("critical"),
                        UTF8Ref("Management rights of operator " + id + " not propagated: "));
    return false;
  }
}
