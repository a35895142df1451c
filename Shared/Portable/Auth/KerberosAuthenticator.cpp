#include "Shared/Portable/Auth/KerberosAuthenticator.h"

#include "Shared/Portable/Codecs/Base64Encoder.h"

#include <utility>

namespace {

// The realm separator of a displayed principal is its one "@" that no "\"
// escapes; "@" and "\" inside the name are escaped.
const char* RealmSeparator(UTF8Ref principal) noexcept {
  for (const char* p = principal.begin; p < principal.end; ++p) {
    if (*p == '\\')
      ++p;
    else if (*p == '@')
      return p;
  }
  return nullptr;
}

}  // namespace

KerberosStepResult KerberosAuthenticator::Step(ConstData clientToken) {
  try {
    if (needsCredentials_) context_ = SspiAcquireCredentials("", PackageName, SECPKG_CRED_INBOUND);
    SspiAcceptResult accepted = SspiAccept(std::move(context_), clientToken);
    context_ = std::move(accepted.context);
    needsCredentials_ = false;
    complete_ = accepted.complete;

    KerberosStepResult result;
    result.package.Assign(UTF8Ref(PackageName));
    result.token.Assign(UTF8Ref(Base64EncodeText(accepted.outputToken.Bytes())));
    result.headerValue.Assign(UTF8Ref(PackageName));
    result.headerValue.Append(' ');
    result.headerValue.Append(result.token.Ref());
    result.complete = complete_;
    return result;
  } catch (...) {
    // The failed step took the context with it; start over on the next one.
    context_ = SspiServerContext();
    needsCredentials_ = true;
    complete_ = false;
    throw;
  }
}

AutoUString<UTF8> KerberosAuthenticator::UserName() const {
  if (!complete_) return AutoUString<UTF8>();
  const AutoUString<UTF8> principal = SspiClientName(context_);
  const UTF8Ref text = principal.Ref();
  const char* separator = RealmSeparator(text);
  if (separator == nullptr) return principal;
  AutoUString<UTF8> name(UTF8Ref(separator + 1, text.end));
  name.Append('\\');
  name.Append(UTF8Ref(text.begin, separator));
  return name;
}
