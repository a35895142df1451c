#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLErrorClasses.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace {

template <class Failure>
void Fill(std::uint8_t* buffer, std::size_t count) {
  while (count > 0) {
    const std::size_t chunk = std::min<std::size_t>(count, INT_MAX);
    if (Crypto::RAND_bytes(buffer, static_cast<int>(chunk)) != 1) throw Failure();
    buffer += chunk;
    count -= chunk;
  }
}

template <class Number, class Failure>
Number RandomNumber() {
  std::uint8_t bytes[sizeof(Number)];
  Fill<Failure>(bytes, sizeof bytes);
  Number value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

void FillRandom(std::uint8_t* buffer, std::size_t count) { Fill<RAND_bytesFailed>(buffer, count); }

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  FillRandom(bytes.data(), count);
  return bytes;
}

std::uint32_t RandomUInt32() { return RandomNumber<std::uint32_t, RAND_bytesFailed>(); }

std::uint32_t RandomSerialNumber() { return RandomNumber<std::uint32_t, RandomSerialNumberFailed>(); }

std::uint64_t RandomBelowOrEqual(std::uint64_t n) {
  ORV_REQUIRE(n < std::numeric_limits<std::uint64_t>::max());
  // Draws whose quotient falls above n are the uneven tail: draw again.
  const std::uint64_t divisor = std::numeric_limits<std::uint64_t>::max() / (n + 1);
  for (;;) {
    const std::uint64_t quotient = RandomNumber<std::uint64_t, RAND_bytesFailed>() / divisor;
    if (quotient <= n) return quotient;
  }
}
