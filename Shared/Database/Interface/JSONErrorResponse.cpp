#include "Shared/Database/Interface/JSONErrorResponse.h"

#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/Text/UStringBuilder.h"

namespace {

HTTPResponse JSONErrorResponse(std::int32_t status, UTF8Ref format, const UTF8Ref* argument) {
  UStringBuilder<UTF8> text;
  JSONWriter writer(text);
  writer.StartDocument().StartObject();
  writer.Key("format").WriteString(format);
  writer.Key("arguments").StartArray();
  if (argument != nullptr) writer.WriteString(*argument);
  writer.EndArray();
  writer.EndObject().EndDocument();
  HTTPResponse response(status, text.Text().Ref());
  response.AddHeader("Content-Type", "application/json");
  return response;
}

}  // namespace

HTTPResponse MakeJSONErrorResponse(std::int32_t status, UTF8Ref format) {
  return JSONErrorResponse(status, format, nullptr);
}

HTTPResponse MakeJSONErrorResponse(std::int32_t status, UTF8Ref format, UTF8Ref argument) {
  return JSONErrorResponse(status, format, &argument);
}

HTTPResponse MakeForbiddenJSONResponse(UTF8Ref format) { return MakeJSONErrorResponse(403, format); }

HTTPResponse MakeAccessDeniedResponse() { return MakeForbiddenJSONResponse("Access is denied"); }

HTTPResponse MakeBadRequestResponse(UTF8Ref message) {
  AutoUString<UTF8> body("Bad Request: ");
  body.Append(message);
  return HTTPResponse(400, body.Ref());
}
