#include "RootServer/SendFileResponse.h"

#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"

#include <string>

void SendFileResponse(HTTPResponseReceiver& receiver, const FileLocation& file) {
  WindowsPlatform::FileReadingPath path(file);
  FileReader reader(path);
  receiver.StartResponse(200, GetHTTPReasonPhrase(200));
  const std::string length = std::to_string(reader.Size());
  HTTPResponseReceiver::ReceiveHeader(receiver, UTF8Ref("Content-Length"), UTF8Ref(length));
  reader.CopyRangeTo(0, reader.Size(), receiver.StartBody());
  receiver.EndResponse();
}
