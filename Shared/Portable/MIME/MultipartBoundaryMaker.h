// Finds the delimiter lines of a multipart body in a line stream and reports
// the body to a MultipartBoundaryReceiver. A line is a delimiter when it
// begins with "--" and the whole boundary, whatever follows: "--" right after
// the boundary closes the body, anything else opens a part. After the closing
// line no line is examined again; the epilogue reaches the receiver as text.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/MultipartBoundaryReceiver.h"

#include <cstddef>
#include <cstdint>

class MultipartBoundaryMaker : public LineReceiver {
public:
  // Room for "--", the boundary and "--"; longer boundaries are cut to fit.
  static constexpr std::size_t DelimiterCapacity = 80;

  MultipartBoundaryMaker() noexcept = default;
  MultipartBoundaryMaker(ConstData boundary, MultipartBoundaryReceiver& target) noexcept { Init(boundary, target); }

  // Builds "--" + boundary + "--", each piece copied as far as it fits, and
  // binds the receiver. Call before Start.
  void Init(ConstData boundary, MultipartBoundaryReceiver& target) noexcept;

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  enum class LineState : std::uint8_t { Matching, Ordinary, Delimiter, Unexamined };

  // The line is ordinary: deliver the held break and the bytes matched so far.
  void BecomeOrdinary();
  // The current line is complete; its break (or the end) lies at these offsets.
  void FinishLine(LineBreakOffsets lineBreak, bool atEnd);

  MultipartBoundaryReceiver* target_ = nullptr;
  std::uint8_t delimiter_[DelimiterCapacity] = {};
  std::size_t delimiterLength_ = 0;
  std::size_t matched_ = 0;
  LineState line_ = LineState::Matching;
  bool breakHeld_ = false;
  bool closed_ = false;
  LineBreakOffsets heldBreak_;
};
