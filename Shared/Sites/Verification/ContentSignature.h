// Whether a content item loaded from the database is authentic. An item of
// this deployment's own sites is checked by its issuer's signature over the
// stored content and its textfields hash. A gathered item is looked up in the
// site's digest file, whose checksums the site's directory listing states,
// and its copy there is compared part by part with the item.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Baselines/BaselineComponentSource.h"

#include <optional>

class AuthenticationInterface;
class ORVRemedo;

// The issuer's name for an own-site item, nothing for a gathered one. Every
// failure raises: InvalidTextfieldsHash and the signature errors for own-site
// items, RemedoSignatureVerificationFailure with its reason for gathered ones,
// and the errors of the file and MIME layers.
std::optional<AutoUString<UTF8>> VerifyContentSignature(const ORVRemedo& item, AuthenticationInterface& authentication);
// False when VerifyContentSignature raises anything.
bool IsContentSignatureValid(const ORVRemedo& item, AuthenticationInterface& authentication) noexcept;

// The authenticity check that filling baseline components asks for.
class ContentSignatureCheck : public ContentAuthenticityCheck {
public:
  explicit ContentSignatureCheck(AuthenticationInterface& authentication) noexcept : authentication_(authentication) {}
  bool IsAuthentic(const ORVRemedo& item) override { return IsContentSignatureValid(item, authentication_); }

private:
  AuthenticationInterface& authentication_;
};
