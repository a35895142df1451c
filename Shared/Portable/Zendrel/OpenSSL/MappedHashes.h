// The SHA-256 and SHA-1 digests of one file, either of which may be absent,
// by which downloaded and uploaded files are named. A requested digest is
// found by the algorithm of a value the caller holds.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <memory>

class DataWriter;
class FileLocation;

// The digest asked for is absent, or of an algorithm that is not kept here.
class NoSuchMappedHash : public DebuggableException {};

class MappedHashes {
public:
  MappedHashes() noexcept = default;

  // Both digests of the file, computing only what the known value (which may
  // be null) does not give: a known SHA-256 or SHA-1 value is taken as it is;
  // with no known value both come from one pass over the file; a known value
  // of another algorithm leaves both absent.
  static MappedHashes ForFile(const OpenSSLHashValue* known, const FileLocation& file);

  // The kept digest of the value's algorithm. OpenSSLNoAlgorithm for a value
  // without one, NoSuchMappedHash when there is none.
  const OpenSSLHashValue& Get(const OpenSSLHashValue& value) const;
  const OpenSSLHashValue& GetSha256() const;
  const OpenSSLHashValue& GetSha1() const;
  void SetSha256(const OpenSSLHashValue& value);
  void SetSha1(const OpenSSLHashValue& value);

  // Whether the kept digest of the value's algorithm equals it; false when
  // none is kept.
  bool Matches(const OpenSSLHashValue& value) const noexcept;

  const OpenSSLHashValue* Sha256() const noexcept { return sha256_.get(); }
  const OpenSSLHashValue* Sha1() const noexcept { return sha1_.get(); }

private:
  const OpenSSLHashValue* Find(int nid) const noexcept;

  std::unique_ptr<OpenSSLHashValue> sha256_;
  std::unique_ptr<OpenSSLHashValue> sha1_;
};

// SHA-256 then SHA-1, each as a bool (1: absent) followed, when present, by
// the value's binary form; ReadOptionalHashValue twice reads it back.
void WriteMappedHashes(DataWriter& writer, const MappedHashes& hashes);
