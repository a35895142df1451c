// The client side of a Kerberos (or Negotiate) handshake for the tests, on the
// tickets of the process's ticket cache (KRB5CCNAME): each Next takes the
// server's last token and gives the next one for the server.
#pragma once

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_krb5.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

class KerberosTestClient {
public:
  // The target as a Kerberos principal ("Calyth/host", the default realm
  // added); mutual asks the server to prove itself with an answer token.
  KerberosTestClient(const std::string& target, bool mutual, bool negotiate = false)
      : flags_(GSS_C_INTEG_FLAG | GSS_C_CONF_FLAG | (mutual ? GSS_C_MUTUAL_FLAG : 0)) {
    static gss_OID_desc spnego = {6, const_cast<char*>("\x2b\x06\x01\x05\x05\x02")};
    mechanism_ = negotiate ? &spnego : gss_mech_krb5;
    gss_buffer_desc text{target.size(), const_cast<char*>(target.data())};
    OM_uint32 minor = 0;
    Check(gss_import_name(&minor, &text, GSS_KRB5_NT_PRINCIPAL_NAME, &target_), minor, "import the target");
  }
  KerberosTestClient(const KerberosTestClient&) = delete;
  KerberosTestClient& operator=(const KerberosTestClient&) = delete;
  ~KerberosTestClient() {
    OM_uint32 minor = 0;
    if (context_ != GSS_C_NO_CONTEXT) gss_delete_sec_context(&minor, &context_, GSS_C_NO_BUFFER);
    gss_release_name(&minor, &target_);
  }

  std::string Next(const std::string& serverToken) {
    gss_buffer_desc input{serverToken.size(), const_cast<char*>(serverToken.data())};
    gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
    OM_uint32 minor = 0;
    const OM_uint32 major = gss_init_sec_context(&minor, GSS_C_NO_CREDENTIAL, &context_, target_, mechanism_, flags_, 0,
                                                 GSS_C_NO_CHANNEL_BINDINGS, &input, nullptr, &output, nullptr,
                                                 nullptr);
    std::string token(static_cast<const char*>(output.value), output.length);
    OM_uint32 ignored = 0;
    gss_release_buffer(&ignored, &output);
    Check(major, minor, "make the next token");
    complete_ = major == GSS_S_COMPLETE;
    return token;
  }

  bool Complete() const { return complete_; }

private:
  static void Check(OM_uint32 major, OM_uint32 minor, const char* what) {
    if (!GSS_ERROR(major)) return;
    std::string message = std::string("client could not ") + what + ":";
    for (const auto& [status, type] : {std::pair{major, GSS_C_GSS_CODE}, std::pair{minor, GSS_C_MECH_CODE}}) {
      OM_uint32 more = 0;
      do {
        OM_uint32 ignored = 0;
        gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
        gss_display_status(&ignored, status, type, GSS_C_NO_OID, &more, &text);
        message += " " + std::string(static_cast<const char*>(text.value), text.length);
        gss_release_buffer(&ignored, &text);
      } while (more != 0);
    }
    throw std::runtime_error(message);
  }

  OM_uint32 flags_;
  gss_OID mechanism_ = GSS_C_NO_OID;
  gss_name_t target_ = GSS_C_NO_NAME;
  gss_ctx_id_t context_ = GSS_C_NO_CONTEXT;
  bool complete_ = false;
};
