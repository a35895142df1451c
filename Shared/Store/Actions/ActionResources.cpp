#include "Shared/Store/Actions/ActionResources.h"

#include "Shared/Database/Interface/JSONErrorResponse.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/ObjectDefinitionRow.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Store/Actions/ActionAccess.h"
#include "Shared/Store/Actions/ActionReaders.h"
#include "Shared/Store/Actions/ActionRequest.h"
#include "Shared/Store/Actions/DeleteActions.h"
#include "Shared/Store/Actions/StopActions.h"

#include <string>

void ServeDeleteActions(const ServerDataContext& context, const ActionRequest& request, DataReader& body) {
  request.AuthorizeOperation();
  const ActionIDSet ids = ReadActionIDSet(body);
  DeleteActions(context, request, ids, false);
}

void ServeStopActions(const ServerDataContext& context, const ActionRequest& request, DataReader& body) {
  request.AuthorizeOperation();
  const ActionIDSet ids = ReadActionIDSet(body);
  StopActions(context, request, ids, false);
}

void ServeLoadAction(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const std::uint32_t id = parameters.GetUInt32(UTF8Ref("id"));
  if (!CanSeeAction(context.Connection(), context.User(), id)) throw MakeAccessDeniedResponse();
  DatabaseObject object;
  GetActionObject(context.Connection(), id, object, true);
  // Encoded before the status goes out, so a row that cannot be written
  // still gets an error status.
  std::string row;
  StringReceiver rowText(row);
  WriteObjectDefinitionRow(rowText, object);
  ServerDataReceiver receiver(context);
  receiver.Start();
  receiver.Receive(ConstData(row));
  receiver.End();
}
