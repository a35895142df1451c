// Writes a multipart body onto a LineReceiver: an empty preamble line, a
// "--boundary" line before each part, the part's lines, and "--boundary--"
// at End. The line break before every delimiter belongs to the delimiter, so a
// splitter gives each part back exactly. A part that holds a delimiter line
// of its own raises PartContainsPartBoundary after the writer has drawn a new
// boundary: the caller starts the whole message again with it.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/MultipartBoundaryMaker.h"
#include "Shared/Portable/MIME/MultipartBoundaryReceiver.h"
#include "Shared/Portable/MIME/MultipartReceiver.h"

#include <cstddef>
#include <cstdint>

// A boundary that is empty, longer than 70 bytes, ends in a space or holds a
// character outside the boundary characters of MIME.
class BadMultipartBoundary : public DebuggableException {};
// A piece of a part's line holds CR or LF.
class LineContainsLineBreak : public DebuggableException {};
// A part has a line that begins with "--" and the boundary.
class PartContainsPartBoundary : public DebuggableException {};

// Writes the body's lines and delimiter lines onto the output.
class MultipartBoundaryWriter : public MultipartBoundaryReceiver {
public:
  // Room for "--" and a boundary of 70 bytes.
  static constexpr std::size_t DelimiterCapacity = 80;

  void Init(LineReceiver& output, ConstData boundary) noexcept;

  void Text(ConstData text) override;
  void LineBreak(LineBreakOffsets lineBreak) override;
  // A break, "--boundary", a break.
  void Boundary(BoundaryOffsets offsets) override;
  // A break, "--boundary--", a break.
  void CloseBoundary(BoundaryOffsets offsets) override;

private:
  LineReceiver* output_ = nullptr;
  std::uint8_t delimiter_[DelimiterCapacity] = {};
  std::size_t length_ = 0;
};

class MultipartWriter;

// Stands between a part's boundary maker and the boundary writer and refuses
// what would break the body: a line break inside a text piece, a delimiter line.
class MultipartPartValidator : public MultipartBoundaryReceiver {
public:
  void Init(MultipartBoundaryReceiver& target, MultipartWriter& writer) noexcept {
    target_ = &target;
    writer_ = &writer;
  }

  void Text(ConstData text) override;
  void LineBreak(LineBreakOffsets lineBreak) override;
  void Boundary(BoundaryOffsets offsets) override;
  void CloseBoundary(BoundaryOffsets offsets) override;

private:
  MultipartBoundaryReceiver* target_ = nullptr;
  MultipartWriter* writer_ = nullptr;
};

class MultipartWriter : public MultipartReceiver {
public:
  static constexpr std::size_t BoundaryCapacity = 80;
  static constexpr std::size_t MadeBoundaryLength = 32;
  static constexpr std::size_t MaximumBoundaryLength = 70;

  // Draws a random boundary of 32 characters from the cryptographic library's
  // generator (RAND_bytesFailed when it cannot), so the library must be
  // initialised first.
  MultipartWriter();
  // The inner receivers point at this object.
  MultipartWriter(const MultipartWriter&) = delete;
  MultipartWriter& operator=(const MultipartWriter&) = delete;

  // Replaces the boundary; BadMultipartBoundary when it is not valid (the
  // writer then holds the refused text).
  void SetBoundary(ConstData boundary);
  // Draws a new random boundary.
  void MakeRandomBoundary();
  // The boundary, for the Content-Type header.
  ConstData Boundary() const noexcept { return ConstData(boundary_, boundaryLength_); }

  // Binds the output; call once the boundary is final, before Start.
  MultipartReceiver& SetOutput(LineReceiver& output) noexcept;

  void Start(std::uint64_t offset) override;
  // Writes the delimiter line; the returned receiver takes the part's lines
  // and is valid until the next Part or End.
  LineReceiver& Part(std::uint64_t offset) override;
  void EndPart(std::uint64_t offset) override;
  // Writes the closing delimiter line and ends the output.
  void End(std::uint64_t offset) override;

private:
  // The prefix, cut to the capacity, then (when random) a space if the prefix
  // is not empty and as many random characters as fit, up to 32; validated.
  void MakeBoundary(ConstData prefix, bool random);

  LineReceiver* output_ = nullptr;
  std::uint8_t boundary_[BoundaryCapacity] = {};
  std::size_t boundaryLength_ = 0;
  MultipartBoundaryMaker partLines_;
  MultipartPartValidator validator_;
  MultipartBoundaryWriter boundaryWriter_;
};
