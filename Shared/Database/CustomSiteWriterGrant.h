// One grant of write access to a custom site through one server, and the
// choice of the grant that stands for an operator's writer rights: the owner
// grant of the lowest server ID, else the grant of the lowest server ID.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <optional>

struct CustomSiteWriterGrant {
  std::int32_t isOwner = 0;
  std::optional<std::int32_t> authorizingMasterOperatorID;  // absent for NULL
  std::optional<std::int32_t> authorizingOwnerID;           // absent for NULL
  AutoUString<UTF8> certificate;
  AutoUString<UTF8> supportingCerts;
};

// Server ID to the grant through that server, ascending.
using CustomSiteWriterGrants = std::map<std::int32_t, CustomSiteWriterGrant>;

class NoSuchCustomSiteWriter : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// Raises NoSuchCustomSiteWriter when there is no grant.
const CustomSiteWriterGrant& SelectCustomSiteWriterGrant(const CustomSiteWriterGrants& grants);
