// A name inside a DNS message (RFC 1035 wire form), read in place: the
// message's bytes and the position of the current label. Every step checks its
// bytes against the message, so a damaged or hostile message raises BadDNSName
// instead of reading outside it; compression pointers may only point back.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A malformed name or an impossible label.
class BadDNSName : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};
// A name does not fit its destination.
class DNSNameTooLong : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

class DNSName {
public:
  // More labels than this in one name mean a pointer loop or a broken name.
  static constexpr std::size_t MaxLabels = 255;

  // The root.
  DNSName() noexcept = default;
  // Positions on the label at the position, following one compression pointer;
  // a null position is the root.
  DNSName(ConstData message, const std::uint8_t* position);

  bool IsRoot() const noexcept { return position_ == nullptr || *position_ == 0; }
  ConstData Label() const noexcept;
  // The name after the current label; the root stays the root.
  DNSName Next() const;
  ConstData Message() const noexcept { return message_; }
  const std::uint8_t* Position() const noexcept { return position_; }

  // Label by label from the leftmost, each ignoring ASCII case; a name that
  // reaches its root first is smaller.
  bool operator<(const DNSName& other) const;
  // Each label followed by "."; the root alone is ".".
  std::string MakeString() const;

private:
  ConstData message_;
  const std::uint8_t* position_ = nullptr;
};
