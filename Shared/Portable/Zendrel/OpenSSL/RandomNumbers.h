// Random numbers from the cryptographic library's generator. Every draw that
// the library cannot serve raises RAND_bytesFailed (RandomSerialNumberFailed
// for serial numbers); nothing falls back to a weaker source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

void FillRandom(std::uint8_t* buffer, std::size_t count);
std::vector<std::uint8_t> RandomBytes(std::size_t count);
std::uint32_t RandomUInt32();
// Four random bytes for a certificate serial number.
std::uint32_t RandomSerialNumber();
// Uniform from 0 to n inclusive, without modulo bias; n must be below the
// largest 64-bit value.
std::uint64_t RandomBelowOrEqual(std::uint64_t n);
