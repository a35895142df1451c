// The head of an upstream request made for a downstream requester, and the
// reading of the upstream answer's head. WriteRequestHeaders puts the
// download-throttle headers and a User-Agent into a header map (which refuses
// CR, LF and NUL, so a throttle group cannot add lines); ParseResponseHead
// reads the status, Content-Length and the back-channel offer through a
// parsed header map, names compared without case.
#pragma once

#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class HeaderHandler {
public:
  using ContentLengthCallback = std::function<void(std::uint64_t)>;

  // The callback (may be empty) hears every positive Content-Length parsed.
  HeaderHandler(ContentLengthCallback onContentLength, UTF8Ref agentName);
  virtual ~HeaderHandler() = default;

  // The status line and header lines of a response, as HeaderHandlerResponseReceiver
  // rebuilds them. A status line that cannot be read keeps the status code; a
  // Content-Length that is not a positive number sets the length invalid;
  // backChannelOffered is set afresh from "x-orv-sendbackchannel".
  virtual void ParseResponseHead(UTF8Ref head);
  // Adds the request headers to the map.
  virtual void WriteRequestHeaders(HTTPHeaderMap& headers) const;
  // The same headers as "name: value" lines with CR LF, appended to the text.
  void WriteRequestHead(std::string& text) const;

  bool IsLengthInvalid() const noexcept { return lengthInvalid_; }
  std::uint64_t GetContentLength() const noexcept { return contentLength_; }
  std::uint32_t GetStatusCode() const noexcept { return statusCode_; }
  bool IsBackChannelOffered() const noexcept { return backChannelOffered_; }

  // The throttle fields callers set; 0 bytes per second writes no throttle
  // headers, not even the group.
  std::uint32_t bytesPerSecond = 0;
  bool dynamicEnabled = false;
  std::uint32_t dynamicMaxBytesPerSecond = 0;
  std::uint32_t dynamicMinBytesPerSecond = 0;
  std::uint32_t dynamicPercentage = 0;
  AutoUString<UTF8> throttleGroup;

protected:
  // The User-Agent value: the current user's "User Agent" of the Internet
  // Settings key joined with the agent name, or "(name version)".
  AutoUString<UTF8> MakeAgentText() const;

private:
  bool lengthInvalid_ = false;
  std::uint64_t contentLength_ = 0;
  AutoUString<UTF8> agentName_;
  ContentLengthCallback onContentLength_;
  std::uint32_t statusCode_ = 0;
  bool backChannelOffered_ = false;
};

// The version this build reports in its User-Agent: four dot-separated numbers.
UTF8Ref BuildVersionText() noexcept;

// The User-Agent text for a system value (none when it cannot be read): the
// value less its last character is split at its first ")" into before and
// after, giving before + "; " + name + " " + version + ")" and, when after is
// not empty, a blank and after; without a ")", "(" + name + " " + version + ")".
AutoUString<UTF8> ComposeUserAgentText(UTF8Ref agentName, const std::optional<std::string>& systemValue);
