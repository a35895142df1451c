#include "Shared/Portable/Net/CIDURL.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Net/URLInfo.h"

bool IsCIDURL(const URLInfo& url) noexcept { return url.HasScheme() && EqualsIgnoringCase(url.GetScheme(), "cid"); }

std::vector<std::uint8_t> DecodeSchemeSpecificPart(const URLInfo& url) {
  const ConstData encoded = url.GetSchemeSpecificPart().AsData();
  std::vector<std::uint8_t> bytes(encoded.Length());
  MutableData output(bytes.data(), bytes.size());
  URLDecodeInto(encoded, output);
  bytes.resize(static_cast<std::size_t>(output.begin - bytes.data()));
  return bytes;
}
