// A DataReceiver that digests each stream with one algorithm. Every Start
// begins a new digest; Value is taken after End and before the next Start
// (reading the digest finalises it) and is then cached. Failures of the
// library come out of Start, Receive and End as their OpenSSLError classes.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <cstdint>

class FileLocation;
struct bio_st;
struct evp_md_st;

class OpenSSLHashReceiver : public DataReceiver {
public:
  // A null method, or a NID without one, fails at Start with NewDigestBIOFailed.
  explicit OpenSSLHashReceiver(const evp_md_st* digest) noexcept : digest_(digest) {}
  explicit OpenSSLHashReceiver(int nid);

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

  // The digest of the stream since the last Start; without bytes when the
  // library could not give it, and unset before any Start.
  const OpenSSLHashValue& Value();
  // The running digest filter (over a null sink), null before the first Start.
  bio_st* DigestChain() const noexcept { return chain_.get(); }

private:
  const evp_md_st* digest_;
  AutoBIOChain chain_;
  OpenSSLHashValue value_;
  bool computed_ = false;
};

// The digest of the file from the offset to its end. The file layer's errors
// pass through.
OpenSSLHashValue HashFile(const FileLocation& location, const evp_md_st* digest, std::uint64_t offset);
// The digest of the bytes.
OpenSSLHashValue HashData(ConstData bytes, const evp_md_st* digest);
