#include "Shared/Portable/Zendrel/HTTP/HTTPResponseReader.h"

#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/DataReader.h"

void HTTPResponseReader::SendTo(HTTPResponseReceiver& receiver) {
  receiver.StartResponse(static_cast<std::int32_t>(GetStatusCode()), GetReasonPhrase());
  SendHeaderLines(receiver, GetHeaders());
  DataReceiver& body = receiver.StartBody();
  DataReader::CopyTo(GetBodyReader(), body);
  receiver.EndResponse();
}
