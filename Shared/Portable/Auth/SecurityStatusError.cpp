#include "Shared/Portable/Auth/SecurityStatusError.h"

#include "Shared/Portable/Numbers/IntegerFormatting.h"

#include <gssapi/gssapi.h>

namespace {

// Every text the library has for one status, joined with "; ". The library
// hands them out one at a time through a message context.
void AppendStatusTexts(AutoUString<UTF8>& out, OM_uint32 status, int statusType) {
  OM_uint32 messageContext = 0;
  bool first = true;
  do {
    OM_uint32 minor = 0;
    gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
    if (GSS_ERROR(gss_display_status(&minor, status, statusType, GSS_C_NO_OID, &messageContext, &text))) return;
    if (text.length != 0) {
      if (!first) out.Append(UTF8Ref("; "));
      out.Append(UTF8Ref(static_cast<const char*>(text.value), static_cast<const char*>(text.value) + text.length));
      first = false;
    }
    gss_release_buffer(&minor, &text);
  } while (messageContext != 0);
}

AutoUString<UTF8> DescribeStatus(std::uint32_t majorStatus, std::uint32_t minorStatus) {
  AutoUString<UTF8> message(UTF8Ref("Security status 0x"));
  message.Append(FormatHexU32(majorStatus, 1).Ref());
  message.Append(UTF8Ref(": "));
  AppendStatusTexts(message, majorStatus, GSS_C_GSS_CODE);
  if (minorStatus != 0) {
    AutoUString<UTF8> minorText;
    AppendStatusTexts(minorText, minorStatus, GSS_C_MECH_CODE);
    if (!minorText.Empty()) {
      message.Append(UTF8Ref("; "));
      message.Append(minorText.Ref());
    }
  }
  message.Append('\0');
  return message;
}

}  // namespace

SecurityStatusError::SecurityStatusError(std::uint32_t majorStatus, std::uint32_t minorStatus)
    : Windows::Error(majorStatus), minorStatus_(minorStatus), message_(DescribeStatus(majorStatus, minorStatus)) {}

SecurityStatusError::SecurityStatusError(const SecurityStatusError& other)
    : Windows::Error(other), minorStatus_(other.minorStatus_), message_(other.message_) {}

const char* SecurityStatusError::what() const noexcept { return message_.Begin(); }

UTF8Ref SecurityStatusError::GetMessage() const noexcept {
  return UTF8Ref(message_.Begin(), message_.Begin() + message_.Length() - 1);
}

void CheckSecurityStatus(std::uint32_t majorStatus, std::uint32_t minorStatus) {
  if (GSS_ERROR(majorStatus)) throw SecurityStatusError(majorStatus, minorStatus);
}
