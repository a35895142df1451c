#include "Shared/Database/Queries/Results/PropertyResultResources.h"

#include "Shared/Database/Interface/SequenceRange.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/Interface/ServerDataRowReceiver.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Database/Interface/ServerDataWriter.h"
#include "Shared/Database/Queries/Results/GetPropertyResults.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Net/CGIParameterMgr.h"
#include "Shared/Portable/Net/HTTPRequestError.h"
#include "Shared/Portable/Net/URLInfo.h"

std::int32_t PropertyResultUserID(const ServerDataUser& user) {
  return user.CanReadAllComputerResults() ? 0 : user.GetUserID();
}

void ServePropertyResults(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const std::vector<PropertyResultSelector> selectors = ParsePropertyResultSelectors(parameters);
  if (selectors.size() != 1) throw HTTPRequestError(400, UTF8Ref("exactly 1 cid or rpid parameter must be supplied"));
  const std::int32_t userID = PropertyResultUserID(context.User());
  ServerDataWriter<PropertyResultRow> writer(context);
  FetchPropertyResults(context.Connection(), userID, writer, selectors.front());
}

void ServeDifferencedPropertyResults(const ServerDataContext& context) {
  const CGIParameterMgr parameters{URLInfo(context.RequestURL())};
  const std::vector<PropertyResultSelector> selectors = ParsePropertyResultSelectors(parameters);
  const SequenceRange range = ParseSequenceParameter(parameters, context.Connection());
  const std::int32_t userID = PropertyResultUserID(context.User());
  ServerDataReceiver body(context);
  body.Start();
  ServerDataRowReceiver<PropertyResultRow> results(&body);
  ServerDataRowReceiver<ComputerID> computers(&body);
  FetchPropertyResultsChanges(context.Connection(), userID, computers, results, range, selectors);
  body.End();
}

void ServePropertyResultsOfComputers(const ServerDataContext& context, DataReader& body, std::uint64_t bodyLength) {
  std::uint32_t count = 0;
  ReadUint32(body, count);
  if (bodyLength < 4 || count > (bodyLength - 4) / 4)
    throw HTTPRequestError(400, UTF8Ref("the computer count exceeds the request body"));
  std::set<ComputerID> computers;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::int32_t id = 0;
    ReadInt32(body, id);
    computers.insert(static_cast<ComputerID>(id));
  }
  const std::int32_t userID = PropertyResultUserID(context.User());
  ServerDataReceiver response(context);
  response.Start();
  ServerDataRowReceiver<PropertyResultRow> results(&response);
  ServerDataRowReceiver<ComputerID> hidden(&response);
  FetchPropertyResultsOfComputers(context.Connection(), userID, hidden, results, computers);
  response.End();
}
