#include "Shared/Portable/Net/HTTPResponseReceiver.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HeadersToResponse.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"

void HTTPResponseReceiver::StartResponse(std::int32_t, UTF8Ref) {}

DataReceiver& HTTPResponseReceiver::StartHeader(UTF8Ref) { return GetIgnoreDataReceiver(); }

void HTTPResponseReceiver::EndHeader() {}

DataReceiver& HTTPResponseReceiver::StartBody() { return GetIgnoreDataReceiver(); }

void HTTPResponseReceiver::EndResponse() {}

void HTTPResponseReceiver::ReceiveHeader(HTTPResponseReceiver& receiver, UTF8Ref name, UTF8Ref value) {
  DataReceiver::ReceiveAll(receiver.StartHeader(name), value.AsData());
  receiver.EndHeader();
}

void HTTPResponseReceiver::ReceiveHeaders(HTTPResponseReceiver& receiver, const HTTPHeaderMap& headers) {
  for (auto position = headers.Begin(); !position.AtEnd(); position.Next())
    ReceiveHeader(receiver, position.Name(), position.Value());
}

void SendHeaderLines(HTTPResponseReceiver& receiver, UTF8Ref headerLines) {
  HeadersToResponse adapter(receiver);
  MessageMaker messageMaker(adapter);
  LineMaker lineMaker(messageMaker);
  DataReceiver::ReceiveAll(lineMaker, headerLines.AsData());
}
