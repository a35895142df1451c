// Fills one HTTPHeaderMap from the header events of a message parser: each
// field's value is collected and added under its name when the field ends.
// The body is ignored. Size-limit failures of the map pass out of the parse.
#pragma once

#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <string>

class HTTPHeaderMap;

class HTTPHeadersParser : public MessageReceiver {
public:
  explicit HTTPHeadersParser(HTTPHeaderMap& target) noexcept : target_(target), valueReceiver_(value_) {}

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  HTTPHeaderMap& target_;
  std::string name_;
  std::string value_;
  StringReceiver valueReceiver_;
};
