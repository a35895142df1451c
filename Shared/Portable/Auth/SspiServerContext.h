// The server side of one security handshake over GSSAPI (Kerberos, or
// Negotiate with Kerberos inside; NTLM is not offered). SspiServerContext owns
// the acceptor's credentials and the context built from the client's tokens
// and releases both when it goes; each SspiAccept consumes the context it is
// given and hands back the next one, so move it from step to step.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <cstdint>

// The security library's handle types, declared here so that the library's
// headers stay inside the sources.
struct gss_cred_id_struct;
struct gss_ctx_id_struct;

struct SspiAcceptResult;

// What credentials are acquired for. A service holds a keytab but no ticket
// cache of its own, so it acquires for inbound use only; asking for both also
// needs initiator tickets and fails without them.
enum SecurityCredentialUse : std::uint32_t {
  SECPKG_CRED_INBOUND = 1,
  SECPKG_CRED_OUTBOUND = 2,
  SECPKG_CRED_BOTH = 3,
};

class SspiServerContext {
public:
  // Takes over both handles; either may be null (empty).
  explicit SspiServerContext(gss_cred_id_struct* credentials = nullptr, gss_ctx_id_struct* context = nullptr) noexcept
      : credentials_(credentials), context_(context) {}
  SspiServerContext(SspiServerContext&& other) noexcept;
  SspiServerContext& operator=(SspiServerContext&& other) noexcept;
  SspiServerContext(const SspiServerContext&) = delete;
  SspiServerContext& operator=(const SspiServerContext&) = delete;
  // Deletes the context, then frees the credentials.
  ~SspiServerContext();

  bool HasCredentials() const noexcept { return credentials_ != nullptr; }
  // True until a token has been accepted: the first step starts a context.
  bool IsFirstCall() const noexcept { return context_ == nullptr; }

private:
  friend SspiAcceptResult SspiAccept(SspiServerContext&& context, ConstData inputToken);
  friend AutoUString<UTF8> SspiClientName(const SspiServerContext& context);

  void Release() noexcept;

  gss_cred_id_struct* credentials_;
  gss_ctx_id_struct* context_;
};

// An output token that the security library allocated; freed when it goes.
class SspiOutputToken {
public:
  SspiOutputToken() noexcept = default;
  SspiOutputToken(std::size_t length, void* bytes) noexcept : length_(length), bytes_(bytes) {}
  SspiOutputToken(SspiOutputToken&& other) noexcept;
  SspiOutputToken& operator=(SspiOutputToken&& other) noexcept;
  SspiOutputToken(const SspiOutputToken&) = delete;
  SspiOutputToken& operator=(const SspiOutputToken&) = delete;
  ~SspiOutputToken();

  ConstData Bytes() const noexcept { return ConstData(bytes_, length_); }

private:
  void Release() noexcept;

  std::size_t length_ = 0;
  void* bytes_ = nullptr;
};

struct SspiAcceptResult {
  bool complete = false;  // the handshake is done; the output token (if any) is the last
  SspiServerContext context;
  SspiOutputToken outputToken;  // goes to the client; may be empty
};

// Acquires credentials for a package ("Kerberos" or "Negotiate", any case) as
// the principal named (empty: any key of the default keytab). An unknown
// package raises SecurityStatusError with the bad-mechanism status.
SspiServerContext SspiAcquireCredentials(UTF8Ref principal, UTF8Ref package, SecurityCredentialUse use);

// Feeds one client token into the handshake. On success the result holds the
// same credentials and the context as it now stands; on failure
// SecurityStatusError is raised and the given context is destroyed with its
// handles, so a new handshake starts with new credentials.
SspiAcceptResult SspiAccept(SspiServerContext&& context, ConstData inputToken);

// The client's principal as the library writes it ("alice@EXAMPLE.COM").
// Raises SecurityStatusError when the context has no established client.
AutoUString<UTF8> SspiClientName(const SspiServerContext& context);
