// One request head with the connection it came on. After the head is read,
// the carried-over range holds the bytes that followed it in the same read:
// the first body bytes, or the start of a pipelined next request. Whoever
// reads the body takes bytes from its front, so the range is always what
// nobody has consumed yet. Shared through a shared pointer between the server
// loop, a plug-in thread and a transfer; freeing it closes the connection.
#pragma once

#include "Shared/Portable/Net/ClientConnection.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <array>
#include <cstddef>
#include <cstdint>

class HTTPRequestParameters {
public:
  static constexpr std::size_t BufferSize = 1024;

  explicit HTTPRequestParameters(ClientConnection connection) noexcept;
  HTTPRequestParameters(const HTTPRequestParameters&) = delete;
  HTTPRequestParameters& operator=(const HTTPRequestParameters&) = delete;

  ClientConnection& Connection() noexcept { return connection_; }
  const ClientConnection& Connection() const noexcept { return connection_; }
  const IPAddress& ClientAddress() const noexcept { return clientAddress_; }

  // "GET", "POST", "PUT", "DELETE" or "CONNECT"; empty until the request line was read.
  UTF8Ref Method() const noexcept { return method_; }
  void SetMethod(UTF8Ref fixedMethodText) noexcept { method_ = fixedMethodText; }
  // The request target exactly as sent.
  UTF8Ref URL() const noexcept { return url_.Ref(); }
  void SetURL(UTF8Ref url) { url_.Assign(url); }
  HTTPHeaderMap& Headers() noexcept { return headers_; }
  const HTTPHeaderMap& Headers() const noexcept { return headers_; }

  // The whole read buffer.
  MutableData Buffer() noexcept { return MutableData(buffer_.data(), buffer_.data() + buffer_.size()); }
  // The bytes after the head that nobody has consumed yet.
  ConstData CarriedOver() const noexcept {
    return ConstData(buffer_.data() + carriedBegin_, buffer_.data() + carriedEnd_);
  }
  // [begin, end) of the buffer becomes the carried-over range.
  void SetCarriedOver(std::size_t begin, std::size_t end) noexcept;
  // Copies up to the destination's length from the front of the carried-over
  // range, advances the destination and the range, and returns the count.
  std::size_t TakeCarriedOver(MutableData& destination) noexcept;

private:
  ClientConnection connection_;
  UTF8Ref method_;
  AutoUString<UTF8> url_;
  HTTPHeaderMap headers_;
  std::array<std::uint8_t, BufferSize> buffer_{};
  std::size_t carriedBegin_ = 0;
  std::size_t carriedEnd_ = 0;
  IPAddress clientAddress_;
};
