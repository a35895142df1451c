// What a server data resource handler is given for one request: the request
// head, the response receiver, the caller and the database connection leased
// for the request. It refers to them; all must outlive the handler.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

class DatabaseConnection;
class HTTPHeaderMap;
class HTTPResponseReceiver;
class ServerDataUser;

class ServerDataContext {
public:
  // The URL is the request target as sent: path and query.
  ServerDataContext(const HTTPHeaderMap& requestHeaders, UTF8Ref requestURL, HTTPResponseReceiver& response,
                    const ServerDataUser& user, DatabaseConnection& connection) noexcept
      : requestHeaders_(requestHeaders),
        requestURL_(requestURL),
        response_(response),
        user_(user),
        connection_(connection) {}

  const HTTPHeaderMap& RequestHeaders() const noexcept { return requestHeaders_; }
  UTF8Ref RequestURL() const noexcept { return requestURL_; }
  HTTPResponseReceiver& Response() const noexcept { return response_; }
  const ServerDataUser& User() const noexcept { return user_; }
  DatabaseConnection& Connection() const noexcept { return connection_; }

private:
  const HTTPHeaderMap& requestHeaders_;
  UTF8Ref requestURL_;
  HTTPResponseReceiver& response_;
  const ServerDataUser& user_;
  DatabaseConnection& connection_;
};
