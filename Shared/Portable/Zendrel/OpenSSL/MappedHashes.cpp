#include "Shared/Portable/Zendrel/OpenSSL/MappedHashes.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/MIME/HashAlgorithmNames.h"
#include "Shared/Portable/Zendrel/OpenSSL/DigestRegistry.h"
#include "Shared/Portable/Zendrel/OpenSSL/HashSet.h"

namespace {

const OpenSSLHashValue& Present(const std::unique_ptr<OpenSSLHashValue>& value) {
  if (!value) throw NoSuchMappedHash();
  return *value;
}

void WriteOptional(DataWriter& writer, const OpenSSLHashValue* value) {
  WriteBool(writer, value == nullptr);
  if (value != nullptr) WriteHashValue(writer, *value);
}

}  // namespace

MappedHashes MappedHashes::ForFile(const OpenSSLHashValue* known, const FileLocation& file) {
  MappedHashes hashes;
  if (known != nullptr && known->IsSet()) {
    if (known->Algorithm() == HashAlgorithms::SHA256) {
      hashes.SetSha256(*known);
      hashes.SetSha1(HashFile(file, SHA1DigestMethod(), 0));
    } else if (known->Algorithm() == HashAlgorithms::SHA1) {
      hashes.SetSha256(HashFile(file, SHA256DigestMethod(), 0));
      hashes.SetSha1(*known);
    }
    return hashes;
  }
  HashSet set;
  HashFile(file, {HashAlgorithms::SHA1, HashAlgorithms::SHA256}, set);
  hashes.SetSha256(set.Find(HashAlgorithms::SHA256)->Value());
  hashes.SetSha1(set.Find(HashAlgorithms::SHA1)->Value());
  return hashes;
}

const OpenSSLHashValue* MappedHashes::Find(int nid) const noexcept {
  if (nid == HashAlgorithms::SHA256) return sha256_.get();
  if (nid == HashAlgorithms::SHA1) return sha1_.get();
  return nullptr;
}

const OpenSSLHashValue& MappedHashes::Get(const OpenSSLHashValue& value) const {
  const OpenSSLHashValue* kept = Find(value.Algorithm());
  if (kept == nullptr) throw NoSuchMappedHash();
  return *kept;
}

const OpenSSLHashValue& MappedHashes::GetSha256() const { return Present(sha256_); }

const OpenSSLHashValue& MappedHashes::GetSha1() const { return Present(sha1_); }

void MappedHashes::SetSha256(const OpenSSLHashValue& value) { sha256_ = std::make_unique<OpenSSLHashValue>(value); }

void MappedHashes::SetSha1(const OpenSSLHashValue& value) { sha1_ = std::make_unique<OpenSSLHashValue>(value); }

bool MappedHashes::Matches(const OpenSSLHashValue& value) const noexcept {
  if (!value.HasAlgorithm()) return false;
  const OpenSSLHashValue* kept = Find(value.Algorithm());
  return kept != nullptr && *kept == value;
}

void WriteMappedHashes(DataWriter& writer, const MappedHashes& hashes) {
  WriteOptional(writer, hashes.Sha256());
  WriteOptional(writer, hashes.Sha1());
}
