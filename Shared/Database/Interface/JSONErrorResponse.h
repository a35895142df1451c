// The error answers of the data handlers. A JSON error is
// {"format":<message>,"arguments":[]} with "Content-Type: application/json";
// handlers throw the HTTPResponse, and their common entry sends it as it is.
#pragma once

#include "Shared/Portable/Net/HTTPResponse.h"

#include <cstdint>

HTTPResponse MakeJSONErrorResponse(std::int32_t status, UTF8Ref format);
// The same with one argument for the format's placeholder, which stays
// unfilled in the format text.
HTTPResponse MakeJSONErrorResponse(std::int32_t status, UTF8Ref format, UTF8Ref argument);
// MakeJSONErrorResponse with status 403.
HTTPResponse MakeForbiddenJSONResponse(UTF8Ref format);
// 403 "Access is denied": the caller may not see what it asked for.
HTTPResponse MakeAccessDeniedResponse();
// Status 400 with the plain body "Bad Request: " and the message.
HTTPResponse MakeBadRequestResponse(UTF8Ref message);
