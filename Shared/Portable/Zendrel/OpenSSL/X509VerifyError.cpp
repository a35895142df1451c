#include "Shared/Portable/Zendrel/OpenSSL/X509VerifyError.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

template <int Code>
[[noreturn]] void Throw() {
  throw X509VerifyError<Code>();
}

using Thrower = void (*)();

// Index: the code less 2, for the codes 2 to 32.
template <int... Offsets>
constexpr auto MakeThrowers(std::integer_sequence<int, Offsets...>) {
  return std::array<Thrower, sizeof...(Offsets)>{&Throw<Offsets + 2>...};
}

}  // namespace

void ThrowX509VerifyError(int code) {
  static constexpr auto throwers = MakeThrowers(std::make_integer_sequence<int, 31>());
  if (code >= 2 && code <= 32) throwers[static_cast<std::size_t>(code - 2)]();
  if (code == 50) throw X509VerifyError<50>();
  throw X509VerifyGenericError(code);
}
