// Writes names into one DNS message, replacing a suffix already written by a
// 2-byte pointer to it. It remembers where it wrote each name, so it lives for
// the writing of one message and the message's bytes must stay in place;
// names are matched ignoring ASCII case.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Net/DNS/DNSName.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstddef>
#include <set>

// An uncompressed name does not fit its destination.
class DNSCompressedNameTooLong : public DebuggableException {};

class DNSNameCompressor {
public:
  // Pointers can address only the first 16384 bytes of a message.
  static constexpr std::size_t PointerReach = 0x4000;
  // The label budget of a name in a record's owner.
  static constexpr std::size_t LabelBudget = 256;

  explicit DNSNameCompressor(MutableData message) noexcept : message_(message) {}
  DNSNameCompressor(const DNSNameCompressor&) = delete;
  DNSNameCompressor& operator=(const DNSNameCompressor&) = delete;

  // Writes the name at the start of the destination, which lies inside the
  // message, and returns the room left. An exhausted label budget raises
  // BadDNSName.
  MutableData Compress(MutableData destination, const DNSName& name, std::size_t labelBudget);
  // A pointer to a name written earlier into this message (DNSNameTooLong
  // without 2 bytes of room).
  MutableData WriteCompressionPointer(MutableData destination, const DNSName& earlier) const;

private:
  MutableData message_;
  std::set<DNSName> written_;
};

// Copies a name's wire bytes without compression.
MutableData CopyDNSName(MutableData destination, ConstData name);
