// Takes the hash line out of a signed entity: the value of a header whose name
// is in the set is kept, every other header and the body go on unchanged as
// the lines of a MIME message, and at the message's end the kept value becomes
// the stated digest. Header names arrive lower-cased, so the set is lower case.
#pragma once

#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/MessageWriter.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Zendrel/OpenSSL/OpenSSLHashValue.h"

#include <set>
#include <string>

class LineReceiver;

// The digest a hash line states: "name,hex" (blanks around either piece
// ignored), or bare hex of 40 digits (SHA-1) or 64 (SHA-256). Anything else
// gives an unset value; an unknown algorithm name raises
// OpenSSLBadHashValueAlgorithm and bad hex the hex reader's error.
OpenSSLHashValue ParseStatedHash(std::string_view value);

class SMIMEHashReceiver : public MessageReceiver {
public:
  explicit SMIMEHashReceiver(std::set<std::string> headerNames);
  SMIMEHashReceiver(const SMIMEHashReceiver&) = delete;
  SMIMEHashReceiver& operator=(const SMIMEHashReceiver&) = delete;

  // Neither is owned; set both before Start. The digest is emptied at Start
  // and filled at End.
  void SetTargets(OpenSSLHashValue& digest, LineReceiver& output) noexcept;

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  std::set<std::string> headerNames_;
  OpenSSLHashValue* digest_ = nullptr;
  MessageWriter writer_;
  std::string value_;
  StringReceiver valueReceiver_{value_};
  bool collecting_ = false;
  bool seen_ = false;
};
