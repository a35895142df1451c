#include "Shared/Portable/Auth/SspiServerContext.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Auth/SecurityStatusError.h"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_krb5.h>

#include <utility>

namespace {

// SPNEGO, 1.3.6.1.5.5.2; the library exports no constant for it.
gss_OID_desc spnegoMechanism = {6, const_cast<char*>("\x2b\x06\x01\x05\x05\x02")};

gss_OID MechanismOfPackage(UTF8Ref package) {
  if (EqualsIgnoringCase(package, "Kerberos")) return gss_mech_krb5;
  if (EqualsIgnoringCase(package, "Negotiate")) return &spnegoMechanism;
  throw SecurityStatusError(GSS_S_BAD_MECH, 0);
}

gss_cred_usage_t UsageOf(SecurityCredentialUse use) {
  switch (use) {
    case SECPKG_CRED_INBOUND:
      return GSS_C_ACCEPT;
    case SECPKG_CRED_OUTBOUND:
      return GSS_C_INITIATE;
    case SECPKG_CRED_BOTH:
      return GSS_C_BOTH;
  }
  throw SecurityStatusError(GSS_S_FAILURE, 0);
}

class OwnedName {
public:
  OwnedName() noexcept = default;
  OwnedName(const OwnedName&) = delete;
  OwnedName& operator=(const OwnedName&) = delete;
  ~OwnedName() {
    OM_uint32 minor = 0;
    if (name_ != GSS_C_NO_NAME) gss_release_name(&minor, &name_);
  }
  gss_name_t* Slot() noexcept { return &name_; }
  gss_name_t Get() const noexcept { return name_; }

private:
  gss_name_t name_ = GSS_C_NO_NAME;
};

class OwnedBuffer {
public:
  OwnedBuffer() noexcept = default;
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  ~OwnedBuffer() {
    OM_uint32 minor = 0;
    if (buffer_.length != 0 || buffer_.value != nullptr) gss_release_buffer(&minor, &buffer_);
  }
  gss_buffer_t Slot() noexcept { return &buffer_; }
  UTF8Ref Text() const noexcept {
    const char* begin = static_cast<const char*>(buffer_.value);
    return UTF8Ref(begin, begin + buffer_.length);
  }

private:
  gss_buffer_desc buffer_ = GSS_C_EMPTY_BUFFER;
};

}  // namespace

SspiServerContext::SspiServerContext(SspiServerContext&& other) noexcept
    : credentials_(std::exchange(other.credentials_, nullptr)), context_(std::exchange(other.context_, nullptr)) {}

SspiServerContext& SspiServerContext::operator=(SspiServerContext&& other) noexcept {
  if (this != &other) {
    Release();
    credentials_ = std::exchange(other.credentials_, nullptr);
    context_ = std::exchange(other.context_, nullptr);
  }
  return *this;
}

SspiServerContext::~SspiServerContext() { Release(); }

void SspiServerContext::Release() noexcept {
  OM_uint32 minor = 0;
  if (context_ != nullptr) gss_delete_sec_context(&minor, &context_, GSS_C_NO_BUFFER);
  if (credentials_ != nullptr) gss_release_cred(&minor, &credentials_);
  context_ = nullptr;
  credentials_ = nullptr;
}

SspiOutputToken::SspiOutputToken(SspiOutputToken&& other) noexcept
    : length_(std::exchange(other.length_, 0)), bytes_(std::exchange(other.bytes_, nullptr)) {}

SspiOutputToken& SspiOutputToken::operator=(SspiOutputToken&& other) noexcept {
  if (this != &other) {
    Release();
    length_ = std::exchange(other.length_, 0);
    bytes_ = std::exchange(other.bytes_, nullptr);
  }
  return *this;
}

SspiOutputToken::~SspiOutputToken() { Release(); }

void SspiOutputToken::Release() noexcept {
  if (length_ != 0 || bytes_ != nullptr) {
    OM_uint32 minor = 0;
    gss_buffer_desc buffer{length_, bytes_};
    gss_release_buffer(&minor, &buffer);
  }
  length_ = 0;
  bytes_ = nullptr;
}

SspiServerContext SspiAcquireCredentials(UTF8Ref principal, UTF8Ref package, SecurityCredentialUse use) {
  gss_OID_set_desc mechanisms{1, MechanismOfPackage(package)};
  const gss_cred_usage_t usage = UsageOf(use);
  OM_uint32 minor = 0;
  OwnedName name;
  if (!principal.Empty()) {
    gss_buffer_desc text{principal.Length(), const_cast<char*>(principal.begin)};
    const OM_uint32 major = gss_import_name(&minor, &text, GSS_KRB5_NT_PRINCIPAL_NAME, name.Slot());
    CheckSecurityStatus(major, minor);
  }
  gss_cred_id_t credentials = GSS_C_NO_CREDENTIAL;
  const OM_uint32 major =
      gss_acquire_cred(&minor, name.Get(), GSS_C_INDEFINITE, &mechanisms, usage, &credentials, nullptr, nullptr);
  CheckSecurityStatus(major, minor);
  return SspiServerContext(credentials);
}

SspiAcceptResult SspiAccept(SspiServerContext&& context, ConstData inputToken) {
  // Taken over here: on failure the handles go with this local.
  SspiServerContext current(std::move(context));
  gss_buffer_desc input{inputToken.Length(), const_cast<std::uint8_t*>(inputToken.begin)};
  gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
  OM_uint32 minor = 0;
  // Delegated credentials are not kept: the server never acts as the client
  // towards other services.
  const OM_uint32 major = gss_accept_sec_context(&minor, &current.context_, current.credentials_, &input,
                                                 GSS_C_NO_CHANNEL_BINDINGS, nullptr, nullptr, &output, nullptr,
                                                 nullptr, nullptr);
  SspiOutputToken token(output.length, output.value);
  CheckSecurityStatus(major, minor);
  return SspiAcceptResult{major == GSS_S_COMPLETE, std::move(current), std::move(token)};
}

AutoUString<UTF8> SspiClientName(const SspiServerContext& context) {
  if (context.context_ == nullptr) throw SecurityStatusError(GSS_S_NO_CONTEXT, 0);
  OM_uint32 minor = 0;
  OwnedName client;
  OM_uint32 major = gss_inquire_context(&minor, context.context_, client.Slot(), nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  CheckSecurityStatus(major, minor);
  OwnedBuffer text;
  major = gss_display_name(&minor, client.Get(), text.Slot(), nullptr);
  CheckSecurityStatus(major, minor);
  return AutoUString<UTF8>(text.Text());
}
