#include "Shared/Portable/Net/HeadersToResponse.h"

#include "Shared/Portable/Lines/IgnoreLineReceiver.h"
#include "Shared/Portable/Net/HTTPResponseReceiver.h"
#include "Shared/Portable/Pipeline/IgnoreDataReceiver.h"
#include "Shared/Portable/Text/UStringRef.h"

void HeadersToResponse::Start(std::uint64_t) {}

DataReceiver& HeadersToResponse::Header(std::uint64_t, ConstData name) {
  return target_.StartHeader(UTF8Ref::FromData(name));
}

void HeadersToResponse::EndHeader(std::uint64_t) { target_.EndHeader(); }

LineReceiver& HeadersToResponse::Body(std::uint64_t) { return IgnoreLineReceiver::Instance(); }

void HeadersToResponse::End(std::uint64_t) {}

IgnoreMessageReceiver& IgnoreMessageReceiver::Instance() noexcept {
  static IgnoreMessageReceiver instance;
  return instance;
}

void IgnoreMessageReceiver::Start(std::uint64_t) {}

DataReceiver& IgnoreMessageReceiver::Header(std::uint64_t, ConstData) { return GetIgnoreDataReceiver(); }

void IgnoreMessageReceiver::EndHeader(std::uint64_t) {}

LineReceiver& IgnoreMessageReceiver::Body(std::uint64_t) { return IgnoreLineReceiver::Instance(); }

void IgnoreMessageReceiver::End(std::uint64_t) {}
