// A server data request for handler tests: a request target and headers, the
// response collected into an HTTPResponse, and a caller whose rights the test
// sets.
#pragma once

#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataUser.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/HTTPResponse.h"
#include "Shared/Portable/Net/HTTPResponseMaker.h"

#include <cstdint>
#include <set>
#include <string>

class TestServerDataUser : public ServerDataUser {
public:
  bool IsAuthenticated() const override { return authenticated; }
  bool CanReadSite(std::uint32_t siteID) const override { return readableSites.count(siteID) != 0; }
  std::int32_t GetUserID() const override {
    if (userID < 0) throw ServerDataUserInfoNotDefined();
    return userID;
  }
  bool ShowOtherUsersActions() const override { return showOtherUsersActions; }

  bool authenticated = true;
  std::set<std::uint32_t> readableSites;
  std::int32_t userID = -1;
  bool showOtherUsersActions = true;
};

struct ServerDataTestRequest {
  ServerDataTestRequest(DatabaseConnection& connection, std::string target)
      : url(std::move(target)), maker(response), context(headers, UTF8Ref(url), maker, user, connection) {}

  std::string Body() const { return response.GetBody().ToStdString(); }

  std::string url;
  HTTPHeaderMap headers;
  TestServerDataUser user;
  HTTPResponse response;
  HTTPResponseMaker maker;
  ServerDataContext context;
};
