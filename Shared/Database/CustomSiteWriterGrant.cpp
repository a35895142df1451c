#include "Shared/Database/CustomSiteWriterGrant.h"

const CustomSiteWriterGrant& SelectCustomSiteWriterGrant(const CustomSiteWriterGrants& grants) {
  if (grants.empty())
    throw NoSuchCustomSiteWriter("Information was requested on a custom site writer that does not exist.");
  for (const auto& [server, grant] : grants) {
    if (grant.isOwner != 0) return grant;
  }
  return grants.begin()->second;
}
