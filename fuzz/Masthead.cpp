// The masthead parser: the unverified reading of the headers and parts, the
// operator list, and the full parse with its signature check (which refuses
// every fuzzed masthead, but only after reading it).
#include "Shared/Portable/Masthead/Masthead.h"
#include "Shared/Portable/Masthead/MastheadHeaderFields.h"
#include "Shared/Portable/Masthead/MastheadHeaderSetMaker.h"
#include "Shared/Portable/Masthead/MastheadMaker.h"
#include "Shared/Portable/Zendrel/OpenSSL/crypto_wrapper.h"
#include "fuzz/FuzzSupport.h"

#include <exception>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitializeOpenSSL(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ConstData text = FuzzBytes(data, size);
  try {
    MastheadHeaderFields fields;
    MastheadPartRanges ranges;
    MastheadHeaderSetMaker headers;
    headers.Bind(fields, MastheadFormatVersion);
    MastheadPartLocator parts;
    parts.Reset(ranges);
    ParseUnverifiedMasthead(text, headers, parts);
    for (const std::uint64_t range : {ranges.icon, ranges.displayName, ranges.operatorList, ranges.encryptionCertificate})
      (void)MastheadPartRanges::Slice(text, range);
  } catch (const std::exception&) {
  }
  try {
    Masthead record;
    (void)Masthead::ParseOperatorList(record, text);
  } catch (const std::exception&) {
  }
  try {
    Masthead record;
    Masthead::Parse(record, text, 0xF);
  } catch (const std::exception&) {
  }
  return 0;
}
