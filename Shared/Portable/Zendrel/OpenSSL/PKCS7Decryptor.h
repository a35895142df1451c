// Reads PKCS#7 enveloped data in the streamed form PKCS7Encryptor writes, with
// the first given key that a recipient info names. Read until AtEnd, which
// leaves the source right after the structure. A stream that does not decrypt
// whole (a bad last padding block included) raises PKCS7DecryptionFailed.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Zendrel/OpenSSL/ASN1IndefiniteString.h"
#include "Shared/Portable/Zendrel/OpenSSL/AutoBIO.h"
#include "Shared/Portable/Zendrel/OpenSSL/CertificateAndKey.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// None of the decryption keys belongs to a recipient of the stream.
class NoMatchingRecipient : public DebuggableException, public NonDumpableException {};

// The content key or the content did not decrypt, or the encrypted content
// was cut short or damaged. The one class, without the library's reasons, for
// every such failure: callers learn nothing about which step failed.
class PKCS7DecryptionFailed : public DebuggableException, public NonDumpableException {};

class PKCS7Decryptor : public DataReader {
public:
  PKCS7Decryptor();
  PKCS7Decryptor(const PKCS7Decryptor&) = delete;
  PKCS7Decryptor& operator=(const PKCS7Decryptor&) = delete;
  ~PKCS7Decryptor() override;

  // Reads the magic of the encrypted file form (FormatError unless it is
  // "##SE001" and a zero byte), then Begin.
  void Open(DataReader& source, const std::vector<CertificateAndKey>& keys);
  // For a source that starts with the PKCS#7 structure itself. FormatError for
  // another structure or a definite length where an indefinite one belongs,
  // ASN1Decode_Failed for an element that does not decode, NoMatchingRecipient,
  // PKCS7DecryptionFailed. The source must outlive the reading.
  void Begin(DataReader& source, const std::vector<CertificateAndKey>& keys);

  void Rewind() override {}
  bool AtEnd() override;
  void ReadSome(MutableData& range) override;

private:
  class GuardedSource;

  // Checks that the content ended cleanly and reads the closing octets.
  void Finish();

  DataReader* source_ = nullptr;
  std::optional<ASN1IndefiniteStringDecoder> decoder_;
  std::unique_ptr<GuardedSource> guarded_;
  AutoBIOChain chain_;
  std::uint8_t lookAhead_ = 0;
  bool lookAheadPending_ = false;
  bool finished_ = false;
};
