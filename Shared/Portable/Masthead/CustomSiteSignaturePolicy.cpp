#include "Shared/Portable/Masthead/CustomSiteSignaturePolicy.h"

#include "Shared/Portable/Exceptions/CaughtException.h"
#include "Shared/Portable/Masthead/MastheadPublishers.h"
#include "Shared/Portable/Masthead/MastheadSignaturePolicy.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateNameAttributes.h"
#include "Shared/Portable/Zendrel/OpenSSL/CustomSiteRoles.h"
#include "Shared/Portable/Zendrel/OpenSSL/X509Attributes.h"

#include <string_view>
#include <utility>

namespace {

const ExceptionCopierRegistration<CustomSiteCertificateChainIsUnauthorized> unauthorizedCopier;

// Signed by a site key itself (3 certificates), or by an administrator
// certificate under it (4).
bool IsSiteOrAdministratorChain(const X509Stack* chain) {
  const int length = ChainLength(chain);
  return length == 3 || (length == 4 && IsAdministratorCertificate(ChainCertificate(chain, 0)));
}

ConstData SiteName(const RoleContext& context) { return ConstData(std::string_view(context.siteName)); }

}  // namespace

bool CustomSiteRoleAuthorizationPolicy::AcceptsChain(const X509Stack* chain) {
  return IsAuthorizedPublisher(masthead_, chain);
}

bool CustomSiteRoleAuthorizationPolicy::AuthorizesSigner(const RoleContext& context, const X509Stack* signerChain) {
  if (context.roleNID != CustomSiteOwnerExtensionNID() && context.roleNID != CustomSiteUserExtensionNID())
    return false;
  return IsSiteOrAdministratorChain(signerChain);
}

bool CustomSiteRoleAuthorizationPolicy::AuthorizesChainInRole(const RoleContext& context, const X509Stack* chain,
                                                              const X509Stack* candidates) {
  if (context.roleNID == CustomSiteOwnerExtensionNID()) return IsSiteOrAdministratorChain(chain);
  if (context.roleNID != CustomSiteUserExtensionNID()) return false;
  if (IsSiteOrAdministratorChain(chain)) return true;
  CustomSiteRoleAuthorizationPolicy owners(masthead_, trusted_);
  return IsSignerAuthorizedByRole(CustomSiteOwnerRole(SiteName(context)), owners, chain, candidates);
}

bool CustomSiteRoleAuthorizationPolicy::AuthorizesThroughCertificate(const RoleCertificateRequest& request) {
  return AuthorizesChainInRole(request.context, request.candidateChain, request.candidates);
}

bool CustomSiteRoleAuthorizationPolicy::AuthorizesRevocation(const RoleRevocationRequest& request) {
  return AuthorizesChainInRole(request.context, request.crlSignerChain, request.supporting);
}

CustomSiteSignaturePolicy::CustomSiteSignaturePolicy(const PKCS7Verification& masthead, std::string customSiteName,
                                                     std::int32_t roleMode)
    : masthead_(masthead), customSiteName_(std::move(customSiteName)), roleMode_(roleMode) {
  for (const auto& chain : masthead.AcceptedChains()) {
    if (!chain || chain->Count() < 3) continue;
    AddTrustedCertificate(LastStackElement(chain->Get()));
    AddTrustedCertificate(SecondLastStackElement(chain->Get()));
    AddTrustedCertificate(ThirdLastStackElement(chain->Get()));
  }
  IgnoreValidityPeriod();
}

AutoX509Stack CustomSiteSignaturePolicy::BuildTrustedChain(X509_STORE* store, const VerifiedSigner& signer) {
  signerCertificates_ = signer.certificates;
  return PKCS7SignaturePolicy::BuildTrustedChain(store, signer);
}

void CustomSiteSignaturePolicy::CheckSignerInfo(PKCS7_SIGNER_INFO* signerInfo) {
  CheckIntendedSite(signerInfo, ConstData(std::string_view(customSiteName_)), false);
}

void CustomSiteSignaturePolicy::CheckSignature(const SignerChain& signer) {
  CustomSiteRoleAuthorizationPolicy roles(masthead_, TrustedStore());
  const ConstData site{std::string_view(customSiteName_)};
  bool authorized = false;
  if (roleMode_ == 0 || roleMode_ == 1)
    authorized = IsSignerAuthorizedByRole(CustomSiteOwnerRole(site), roles, signer.chain, signerCertificates_);
  if (!authorized && roleMode_ == 1)
    authorized = IsSignerAuthorizedByRole(CustomSiteUserRole(site), roles, signer.chain, signerCertificates_);
  if (!authorized) throw CustomSiteCertificateChainIsUnauthorized();
}
