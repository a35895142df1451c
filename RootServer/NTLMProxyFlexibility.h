// The context requirements that answering an NTLM proxy challenge asks the
// security package for. "Proxy flexibility" drops confidentiality and replay
// detection, which some proxies cannot give, keeping only the connection
// requirement. Set once at start-up, before any outgoing request.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>

inline constexpr std::uint32_t NTLMContextConnection = 2048;
inline constexpr std::uint32_t NTLMContextConfidentiality = 16;
inline constexpr std::uint32_t NTLMContextReplayDetection = 4;
// Connection, confidentiality and replay detection: 2068.
inline constexpr std::uint32_t NTLMStrictContextRequirements =
    NTLMContextConnection | NTLMContextConfidentiality | NTLMContextReplayDetection;

// The requirements a value of "NTLMProxyFlexibility" gives: the strict set
// for exactly "0", the connection requirement alone for anything else, the
// empty text included.
std::uint32_t NTLMContextRequirementsForFlexibility(UTF8Ref flexibility) noexcept;

// Reads "Hestral Server"/"Proxy"/"NTLMProxyFlexibility" (default "0") and
// sets the process-wide requirements from it.
void ApplyNTLMProxyFlexibility();
// The process-wide requirements; the strict set until ApplyNTLMProxyFlexibility.
std::uint32_t NTLMProxyContextRequirements() noexcept;
