#include "Shared/Database/Queries/DeploymentOptions.h"

#include "Shared/Database/AdminFields.h"
#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Net/URLPathIterator.h"

void ServeDeploymentOptions(const ServerDataContext& context) {
  // The fields hold the deployment's certificates and security settings.
  if (!context.User().IsAuthenticated()) throw MakeAccessDeniedResponse();
  const URLInfo url(context.RequestURL());
  const UTF8Ref path = url.GetPath();
  ServerDataReceiver receiver(context);
  if (HasURLPathComponent(2, path)) {
    const AutoUString<UTF8> name = URLDecode(GetURLPathComponent(2, path).Segment().AsData());
    const std::optional<AutoUString<UTF8>> contents = FindAdminFieldByName(context.Connection(), name.Ref());
    receiver.Start();
    WriteBool(receiver, !contents.has_value());
    if (contents) WriteSizedUString(receiver, contents->Ref());
  } else {
    const AdminFieldMap fields = GetAllAdminFields(context.Connection());
    receiver.Start();
    WriteUint32(receiver, static_cast<std::uint32_t>(fields.size()));
    for (const auto& [name, contents] : fields) {
      WriteSizedString(receiver, name);
      WriteSizedString(receiver, contents);
    }
  }
  receiver.End();
}
