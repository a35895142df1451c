// The caller of a server data request as the resource handlers see it: who
// the operator is and what it may read. The authentication layer implements
// it for each request; handlers only ask.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

// The request was made without an operator record.
class ServerDataUserInfoNotDefined : public DebuggableException {};

class ServerDataUser {
public:
  virtual ~ServerDataUser() = default;

  // The caller proved who it is (an operator login or a trusted peer).
  virtual bool IsAuthenticated() const = 0;
  // The caller may read the content of the site with this database SiteID.
  virtual bool CanReadSite(std::uint32_t siteID) const = 0;
  // The operator's UserID; raises ServerDataUserInfoNotDefined without an
  // operator record.
  virtual std::int32_t GetUserID() const = 0;
  // The operator may see the actions of other operators.
  virtual bool ShowOtherUsersActions() const = 0;
  // The caller may read every computer's property results, whoever may see
  // the computers; the property-result queries then run as user ID 0.
  virtual bool CanReadAllComputerResults() const { return false; }
  // The caller is a master operator, who may change the server's site
  // subscriptions.
  virtual bool IsMaster() const { return false; }
};
