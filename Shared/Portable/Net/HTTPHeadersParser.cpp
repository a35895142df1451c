#include "Shared/Portable/Net/HTTPHeadersParser.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"

void HTTPHeadersParser::Start(std::uint64_t) {}

DataReceiver& HTTPHeadersParser::Header(std::uint64_t, ConstData name) {
  name_.assign(name.View());
  value_.clear();
  return valueReceiver_;
}

void HTTPHeadersParser::EndHeader(std::uint64_t) { target_.Add(name_, value_); }

LineReceiver& HTTPHeadersParser::Body(std::uint64_t) { return IgnoreLineReceiver::Instance(); }

void HTTPHeadersParser::End(std::uint64_t) {}
