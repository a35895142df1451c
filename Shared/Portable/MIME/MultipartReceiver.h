// The push side of a multipart body taken part by part: Start, for each part
// Part (its lines streamed into the returned receiver, Start to End) and
// EndPart, then End. Offsets are byte offsets in the underlying stream.
#pragma once

#include <cstdint>

class LineReceiver;

class MultipartReceiver {
public:
  virtual ~MultipartReceiver() = default;

  virtual void Start(std::uint64_t offset) = 0;
  // A part begins; the returned receiver gets the part's lines.
  virtual LineReceiver& Part(std::uint64_t offset) = 0;
  virtual void EndPart(std::uint64_t offset) = 0;
  virtual void End(std::uint64_t offset) = 0;
};
