#include "Shared/Portable/LDAP/GSSAPIBind.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/LDAP/LDAPError.h"
#include "Shared/Portable/LDAP/LDAPText.h"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>
#include <gssapi/gssapi_krb5.h>
#include <ldap.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// GSSAPI's text for a status: the routine's words, then the mechanism's.
std::string GSSStatusText(OM_uint32 major, OM_uint32 minor) {
  std::string text = "GSSAPI";
  const auto append = [&text](OM_uint32 code, int type) {
    OM_uint32 context = 0;
    do {
      OM_uint32 ignored = 0;
      gss_buffer_desc message = GSS_C_EMPTY_BUFFER;
      if (GSS_ERROR(gss_display_status(&ignored, code, type, gss_mech_krb5, &context, &message))) return;
      text += ": ";
      text.append(static_cast<const char*>(message.value), message.length);
      gss_release_buffer(&ignored, &message);
    } while (context != 0);
  };
  append(major, GSS_C_GSS_CODE);
  if (minor != 0) append(minor, GSS_C_MECH_CODE);
  return text;
}

// Called after the GSSAPI call, so that `minor` holds what the call set.
void CheckGSS(OM_uint32 major, OM_uint32 minor) {
  if (GSS_ERROR(major)) throw LDAPErrorOfCode(LDAP_LOCAL_ERROR, UTF8Ref(GSSStatusText(major, minor)));
}

struct GSSName {
  gss_name_t name = GSS_C_NO_NAME;
  GSSName() = default;
  GSSName(const GSSName&) = delete;
  GSSName& operator=(const GSSName&) = delete;
  ~GSSName() {
    OM_uint32 ignored = 0;
    if (name != GSS_C_NO_NAME) gss_release_name(&ignored, &name);
  }
};

struct GSSCredential {
  gss_cred_id_t credential = GSS_C_NO_CREDENTIAL;
  GSSCredential() = default;
  GSSCredential(const GSSCredential&) = delete;
  GSSCredential& operator=(const GSSCredential&) = delete;
  ~GSSCredential() {
    OM_uint32 ignored = 0;
    if (credential != GSS_C_NO_CREDENTIAL) gss_release_cred(&ignored, &credential);
  }
};

struct GSSContext {
  gss_ctx_id_t context = GSS_C_NO_CONTEXT;
  GSSContext() = default;
  GSSContext(const GSSContext&) = delete;
  GSSContext& operator=(const GSSContext&) = delete;
  ~GSSContext() {
    OM_uint32 ignored = 0;
    if (context != GSS_C_NO_CONTEXT) gss_delete_sec_context(&ignored, &context, GSS_C_NO_BUFFER);
  }
};

struct GSSBuffer {
  gss_buffer_desc buffer = GSS_C_EMPTY_BUFFER;
  GSSBuffer() = default;
  GSSBuffer(const GSSBuffer&) = delete;
  GSSBuffer& operator=(const GSSBuffer&) = delete;
  ~GSSBuffer() {
    OM_uint32 ignored = 0;
    gss_release_buffer(&ignored, &buffer);
  }
};

struct BervalFree {
  void operator()(berval* value) const noexcept { ber_bvfree(value); }
};
using BervalPtr = std::unique_ptr<berval, BervalFree>;

void ImportName(UTF8Ref text, gss_OID type, GSSName& name) {
  const std::string zeroTerminated = LDAPArgumentText(text, "gss_import_name");
  gss_buffer_desc buffer{zeroTerminated.size(), const_cast<char*>(zeroTerminated.data())};
  OM_uint32 minor = 0;
  const OM_uint32 major = gss_import_name(&minor, &buffer, type, &name.name);
  CheckGSS(major, minor);
}

// One SASL bind step: the token out, the server's token back (empty when it
// sent none), the code returned.
int SendToken(LDAP* handle, const gss_buffer_desc& token, BervalPtr& reply) {
  berval out{static_cast<ber_len_t>(token.length), static_cast<char*>(token.value)};
  berval* in = nullptr;
  const int code = ldap_sasl_bind_s(handle, nullptr, "GSSAPI", &out, nullptr, nullptr, &in);
  reply.reset(in);
  return code;
}

gss_buffer_desc BufferOf(const BervalPtr& value) {
  if (!value) return GSS_C_EMPTY_BUFFER;
  return gss_buffer_desc{value->bv_len, value->bv_val};
}

void Exchange(LDAP* handle, UTF8Ref host, gss_cred_id_t credential) {
  GSSName target;
  ImportName(UTF8Ref(std::string("ldap@") + host.ToStdString()), GSS_C_NT_HOSTBASED_SERVICE, target);

  GSSContext context;
  BervalPtr reply;
  bool firstStep = true;
  int code = LDAP_SASL_BIND_IN_PROGRESS;
  for (;;) {
    gss_buffer_desc input = BufferOf(reply);
    GSSBuffer output;
    OM_uint32 minor = 0;
    const OM_uint32 major = gss_init_sec_context(
        &minor, credential, &context.context, target.name, gss_mech_krb5, GSS_C_MUTUAL_FLAG | GSS_C_SEQUENCE_FLAG,
        0, GSS_C_NO_CHANNEL_BINDINGS, firstStep ? GSS_C_NO_BUFFER : &input, nullptr, &output.buffer, nullptr, nullptr);
    CheckGSS(major, minor);
    firstStep = false;
    code = SendToken(handle, output.buffer, reply);
    if (major == GSS_S_COMPLETE) break;
    if (code == LDAP_SUCCESS)
      throw LDAPErrorOfCode(LDAP_LOCAL_ERROR, "the server ended the GSSAPI exchange before it was authenticated");
    if (code != LDAP_SASL_BIND_IN_PROGRESS) throw LDAPErrorOfCode(code);
  }
  if (code == LDAP_SUCCESS) return;  // a server that skips the choice of security layer
  if (code != LDAP_SASL_BIND_IN_PROGRESS) throw LDAPErrorOfCode(code);

  // The server's offer: a byte of layer bits (1 none, 2 integrity, 4
  // privacy) and a 24-bit largest message size.
  gss_buffer_desc wrapped = BufferOf(reply);
  GSSBuffer offer;
  OM_uint32 minor = 0;
  OM_uint32 major = gss_unwrap(&minor, context.context, &wrapped, &offer.buffer, nullptr, nullptr);
  CheckGSS(major, minor);
  if (offer.buffer.length != 4 || (static_cast<const std::uint8_t*>(offer.buffer.value)[0] & 1) == 0)
    throw LDAPErrorOfCode(LDAP_AUTH_METHOD_NOT_SUPPORTED, "the server requires a GSSAPI security layer");

  // No layer, no message size, no other identity to act as.
  std::uint8_t choice[4] = {1, 0, 0, 0};
  gss_buffer_desc plain{sizeof choice, choice};
  GSSBuffer answer;
  major = gss_wrap(&minor, context.context, 0, GSS_C_QOP_DEFAULT, &plain, nullptr, &answer.buffer);
  CheckGSS(major, minor);
  CheckLDAPResult(SendToken(handle, answer.buffer, reply));
}

void AppendEscaped(std::string& out, UTF8Ref part) {
  for (char c : part.View()) {
    if (c == '\\' || c == '/' || c == '@') out += '\\';
    out += c;
  }
}

}  // namespace

std::string KerberosPrincipalName(UTF8Ref user, UTF8Ref domain) {
  std::string name;
  AppendEscaped(name, user);
  if (!domain.Empty()) {
    name += '@';
    const std::string realm = UpperCasedCopy(domain.View());
    AppendEscaped(name, UTF8Ref(realm));
  }
  return name;
}

void GSSAPIBind(ldap* handle, UTF8Ref host) { Exchange(handle, host, GSS_C_NO_CREDENTIAL); }

void GSSAPIBind(ldap* handle, UTF8Ref host, UTF8Ref user, UTF8Ref domain, UTF8Ref password) {
  GSSName principal;
  ImportName(UTF8Ref(KerberosPrincipalName(user, domain)), GSS_KRB5_NT_PRINCIPAL_NAME, principal);
  const std::string passwordText = LDAPArgumentText(password, "gss_acquire_cred_with_password");
  gss_buffer_desc passwordBuffer{passwordText.size(), const_cast<char*>(passwordText.data())};
  gss_OID_desc mechanism = *gss_mech_krb5;
  gss_OID_set_desc mechanisms{1, &mechanism};
  GSSCredential credential;
  OM_uint32 minor = 0;
  const OM_uint32 major = gss_acquire_cred_with_password(&minor, principal.name, &passwordBuffer, GSS_C_INDEFINITE,
                                                         &mechanisms, GSS_C_INITIATE, &credential.credential, nullptr,
                                                         nullptr);
  CheckGSS(major, minor);
  Exchange(handle, host, credential.credential);
}
