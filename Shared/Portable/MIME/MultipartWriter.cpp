#include "Shared/Portable/MIME/MultipartWriter.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Zendrel/OpenSSL/RandomNumbers.h"

#include <algorithm>
#include <string_view>

namespace {

// The boundary characters of MIME without "-" and the space.
constexpr std::string_view BoundaryAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'()+_,./:=?";
static_assert(BoundaryAlphabet.size() == 73);

constexpr CharacterClass BoundaryCharacters = [] {
  CharacterClass set;
  set.AddRange('0', '9').AddRange('a', 'z').AddRange('A', 'Z');
  for (char c : std::string_view(" '()+_,-./:=?")) set.Add(static_cast<unsigned char>(c));
  return set;
}();

}  // namespace

void MultipartBoundaryWriter::Init(LineReceiver& output, ConstData boundary) noexcept {
  output_ = &output;
  MutableData room(delimiter_, DelimiterCapacity);
  for (ConstData piece : {ConstData("--"), boundary}) CopyIntoRange(piece, room);
  length_ = static_cast<std::size_t>(room.begin - delimiter_);
}

void MultipartBoundaryWriter::Text(ConstData text) { output_->ReceiveText(text); }
void MultipartBoundaryWriter::LineBreak(LineBreakOffsets lineBreak) { output_->EndLine(lineBreak); }

void MultipartBoundaryWriter::Boundary(BoundaryOffsets offsets) {
  output_->EndLine({offsets.partEnd, offsets.partEnd});
  output_->ReceiveText(ConstData(delimiter_, length_));
  output_->EndLine({offsets.nextStart, offsets.nextStart});
}

void MultipartBoundaryWriter::CloseBoundary(BoundaryOffsets offsets) {
  output_->EndLine({offsets.partEnd, offsets.partEnd});
  output_->ReceiveText(ConstData(delimiter_, length_));
  output_->ReceiveText(ConstData("--"));
  output_->EndLine({offsets.nextStart, offsets.nextStart});
}

void MultipartPartValidator::Text(ConstData text) {
  if (ConstData::ContainsByte(text, '\r') || ConstData::ContainsByte(text, '\n')) throw LineContainsLineBreak();
  target_->Text(text);
}

void MultipartPartValidator::LineBreak(LineBreakOffsets lineBreak) { target_->LineBreak(lineBreak); }

void MultipartPartValidator::Boundary(BoundaryOffsets offsets) {
  (void)offsets;
  writer_->MakeRandomBoundary();
  throw PartContainsPartBoundary();
}

void MultipartPartValidator::CloseBoundary(BoundaryOffsets offsets) { Boundary(offsets); }

MultipartWriter::MultipartWriter() { MakeRandomBoundary(); }

void MultipartWriter::SetBoundary(ConstData boundary) { MakeBoundary(boundary, false); }

void MultipartWriter::MakeRandomBoundary() { MakeBoundary(ConstData(), true); }

void MultipartWriter::MakeBoundary(ConstData prefix, bool random) {
  MutableData room(boundary_, BoundaryCapacity);
  CopyIntoRange(prefix, room);
  if (random) {
    if (room.begin != boundary_ && !room.Empty()) *room.begin++ = ' ';
    const std::size_t count = std::min(MadeBoundaryLength, room.Length());
    FillRandom(room.begin, count);
    for (std::size_t i = 0; i < count; ++i)
      room.begin[i] = static_cast<std::uint8_t>(BoundaryAlphabet[room.begin[i] % BoundaryAlphabet.size()]);
    room.begin += count;
  }
  boundaryLength_ = static_cast<std::size_t>(room.begin - boundary_);

  const ConstData made = Boundary();
  bool valid = boundaryLength_ >= 1 && boundaryLength_ <= MaximumBoundaryLength && made.end[-1] != ' ';
  for (const std::uint8_t* p = made.begin; valid && p < made.end; ++p) valid = BoundaryCharacters.Contains(*p);
  if (!valid) throw BadMultipartBoundary();
}

MultipartReceiver& MultipartWriter::SetOutput(LineReceiver& output) noexcept {
  output_ = &output;
  boundaryWriter_.Init(output, Boundary());
  return *this;
}

void MultipartWriter::Start(std::uint64_t offset) { output_->Start(offset); }

LineReceiver& MultipartWriter::Part(std::uint64_t offset) {
  boundaryWriter_.Boundary({offset, offset});
  validator_.Init(boundaryWriter_, *this);
  partLines_.Init(Boundary(), validator_);
  return partLines_;
}

void MultipartWriter::EndPart(std::uint64_t offset) { (void)offset; }

void MultipartWriter::End(std::uint64_t offset) {
  boundaryWriter_.CloseBoundary({offset, offset});
  output_->End(offset);
}
