#include "Shared/Portable/Net/SocketError.h"

#include "Shared/Portable/Exceptions/WindowsError.h"
#include "Shared/Portable/Text/AutoUString.h"

namespace {

AutoUString<UTF8> SocketErrorText(std::uint32_t code) {
  AutoUString<UTF8> text(UTF8Ref(std::string_view("Socket Error: ")));
  text.Append(Windows::Error(code).GetMessage());
  return text;
}

}  // namespace

SocketError::SocketError(std::uint32_t code) : ExceptionPL(SocketErrorText(code).Ref()), code_(code) {}
