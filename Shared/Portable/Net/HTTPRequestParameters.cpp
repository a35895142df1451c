#include "Shared/Portable/Net/HTTPRequestParameters.h"

#include <algorithm>
#include <cstring>
#include <utility>

HTTPRequestParameters::HTTPRequestParameters(ClientConnection connection) noexcept
    : connection_(std::move(connection)), clientAddress_(connection_.ClientAddress()) {}

void HTTPRequestParameters::SetCarriedOver(std::size_t begin, std::size_t end) noexcept {
  carriedEnd_ = std::min(end, BufferSize);
  carriedBegin_ = std::min(begin, carriedEnd_);
}

std::size_t HTTPRequestParameters::TakeCarriedOver(MutableData& destination) noexcept {
  const std::size_t count = std::min(destination.Length(), carriedEnd_ - carriedBegin_);
  if (count == 0) return 0;
  std::memcpy(destination.begin, buffer_.data() + carriedBegin_, count);
  destination.begin += count;
  carriedBegin_ += count;
  return count;
}
