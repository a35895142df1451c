// Content-ID URLs ("cid:" and a message part's identifier) name a part of the
// same message rather than a resource elsewhere.
#pragma once

#include <cstdint>
#include <vector>

class URLInfo;

// A scheme equal to "cid" in any case; false without a scheme.
bool IsCIDURL(const URLInfo& url) noexcept;
// The scheme-specific part decoded (an escape left open at the end is kept);
// a URL without a scheme raises NoSchemeError.
std::vector<std::uint8_t> DecodeSchemeSpecificPart(const URLInfo& url);
