// Seals bytes under the machine key with AES-256-GCM, so that they can be kept
// on disk (stored passwords, private keys) and opened again only on a machine
// that holds the same key file. The sealed form is versioned and authenticated:
// any change to it makes UnprotectData refuse it, never return altered bytes.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The sealed layout: the version byte, a 12-byte random nonce, the ciphertext
// (as long as the plain bytes) and the 16-byte GCM tag. The version byte is
// authenticated with the rest.
inline constexpr std::uint8_t ProtectedDataVersion = 1;
inline constexpr std::size_t ProtectedDataNonceLength = 12;
inline constexpr std::size_t ProtectedDataTagLength = 16;
inline constexpr std::size_t ProtectedDataOverhead = 1 + ProtectedDataNonceLength + ProtectedDataTagLength;

// The machine key: 32 random bytes in a file that only its owner may read or
// write, made on first use. Its path comes from the environment variable
// ORV_MACHINE_KEY; the registry cannot hold it, since the registry itself
// stores sealed values.
inline constexpr char MachineKeyPathVariable[] = "ORV_MACHINE_KEY";
inline constexpr char DefaultMachineKeyPath[] = "/var/lib/hestral/machine.key";
inline constexpr std::size_t MachineKeyLength = 32;

// The cryptographic library failed (no random bytes, a cipher call refused).
class DataProtectionFailure : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

// The key file exists but may not be used: another account can read or change
// it, it is no regular file, or it does not hold exactly MachineKeyLength bytes.
// Failures to open, read or write it raise the file layer's errors instead.
class MachineKeyUnusable : public DataProtectionFailure {
public:
  using DataProtectionFailure::DataProtectionFailure;
};

// Sealed bytes that do not open: cut short, of an unknown version, damaged, or
// sealed under another machine key.
class ProtectedDataRejected : public DataProtectionFailure {
public:
  using DataProtectionFailure::DataProtectionFailure;
};

// ORV_MACHINE_KEY when it is set and not empty, else DefaultMachineKeyPath.
std::string MachineKeyPath();

// Seals the bytes under the machine key, creating the key file (and its
// missing directories) when there is none. Each call draws a fresh nonce, so
// sealing the same bytes twice gives different results.
std::vector<std::uint8_t> ProtectData(ConstData plain);

// Opens bytes sealed by ProtectData on this machine. Never creates the key
// file: without it nothing sealed could open.
std::vector<std::uint8_t> UnprotectData(ConstData sealed);

// Whether the bytes are laid out as sealed bytes of the current version (long
// enough, right version byte). Says nothing about whether they would open.
bool HasProtectedDataLayout(ConstData sealed) noexcept;
