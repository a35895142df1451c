#include "Shared/Portable/Lines/FileLineLoop.h"

#include "Shared/Portable/Charsets/EncodingDetection.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"

#include <cstring>

namespace {

constexpr UTF8Ref transcodeCall("FileLineLoop::TranscodeHelper");

// How far back from a full buffer's end a whole character is looked for: more
// than any character of any set takes, so a longer search means the bytes are
// not in the set at all.
constexpr std::size_t maxCharacterSearch = 16;

[[noreturn]] void ThrowTranscodeFailure(const CharacterSetResult& failure) {
  throw CharacterSetResult(static_cast<std::int32_t>(failure.Code()), transcodeCall, failure.InvalidSequence());
}

// The number of bytes a UTF-8 sequence has after this lead byte; -1 for a byte
// that cannot begin one.
int UTF8FollowingBytes(std::uint8_t lead) noexcept {
  if (lead < 0x80) return 0;
  if (lead < 0xC0) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  if (lead < 0xFE) return 5;
  return -1;
}

}  // namespace

FileLineLoop::TranscodeHelper::TranscodeHelper(UTF8Ref encodingName)
    : converter_(encodingName, InvalidCharacterAction::Stop) {}

void FileLineLoop::TranscodeHelper::AppendUTF8(ConstData bytes, AutoUString<UTF8>& output) {
  if (bytes.Empty()) return;
  if (IsUTF8()) {
    output.Append(UTF8Ref::FromData(bytes));
    return;
  }
  AutoUString<UTF8> converted;
  const CharacterSetResult result = converter_.ToUTF8(bytes, converted);
  if (!result.IsSuccess()) ThrowTranscodeFailure(result);
  output.Append(converted.Ref());
}

AutoUString<IANANamedTextEncoding> FileLineLoop::TranscodeHelper::FromUTF8(UTF8Ref text) {
  AutoUString<IANANamedTextEncoding> converted;
  const CharacterSetResult result = converter_.FromUTF8(text, converted);
  if (!result.IsSuccess()) ThrowTranscodeFailure(result);
  return converted;
}

bool FileLineLoop::TranscodeHelper::IsWholeText(ConstData bytes) {
  AutoUString<UTF16> units;
  return converter_.ToUTF16(bytes, units).IsSuccess();
}

FileLineLoop::ByteOrderMark FileLineLoop::ReadByteOrderMark(WindowsPlatform::FileReadingPath& path,
                                                            UTF8Ref expected) {
  std::uint8_t start[4];
  MutableData free(start, sizeof start);
  FileReader reader(path);
  while (!free.Empty() && !reader.AtEnd()) reader.ReadSome(free);
  const ConstData read(start, free.begin);
  const AutoUString<IANANamedTextEncoding> rest = DetectByteOrderMark(read, IANANamedTextEncoding(expected));
  return {rest.EncodingRecord(), read.Length() - rest.Length()};
}

FileLineLoop::FileLineLoop(MutableData buffer, const FileLocation& location, std::uint64_t offset,
                           UTF8Ref encodingName)
    : buffer_(buffer.begin),
      capacity_(buffer.Length()),
      path_(location),
      mark_(ReadByteOrderMark(path_, encodingName)),
      reader_(path_, mark_.length + offset),
      transcoder_(mark_.encoding.Name()),
      unitSize_(transcoder_.CodeUnitSize()) {
  ORV_REQUIRE(capacity_ >= MinimumBuffer);
  // A set that writes its own mark first (plain "UTF-16") puts the character last.
  const auto encode = [&](UTF8Ref character, AutoUString<IANANamedTextEncoding>& unit) {
    unit = transcoder_.FromUTF8(character);
    if (unit.Length() > unitSize_) unit.Assign(UStringRef<IANANamedTextEncoding>(unit.End() - unitSize_, unit.End()));
  };
  encode(UTF8Ref("\r"), cr_);
  encode(UTF8Ref("\n"), lf_);
  FindLine();
}

void FileLineLoop::AppendLineAsUTF8(AutoUString<UTF8>& output) { transcoder_.AppendUTF8(Line(), output); }

bool FileLineLoop::Next() {
  const bool complete = final_ || breakEnd_ > lineEnd_;
  if (final_) {
    // Past the last line there is nothing more to find.
    lineBegin_ = dataEnd_;
    SetPiece(dataEnd_, dataEnd_, true);
    return complete;
  }
  lineBegin_ = breakEnd_;
  FindLine();
  return complete;
}

bool FileLineLoop::IsUnit(std::size_t at, const AutoUString<IANANamedTextEncoding>& unit) const noexcept {
  return unit.Length() == unitSize_ && std::memcmp(buffer_ + at, unit.Begin(), unitSize_) == 0;
}

bool FileLineLoop::IsBreakAt(std::size_t at) const noexcept { return IsUnit(at, cr_) || IsUnit(at, lf_); }

void FileLineLoop::SetPiece(std::size_t lineEnd, std::size_t breakEnd, bool final) noexcept {
  lineEnd_ = lineEnd;
  breakEnd_ = breakEnd;
  final_ = final;
}

void FileLineLoop::FindLine() {
  for (;;) {
    std::size_t at = lineBegin_;
    while (at + unitSize_ <= dataEnd_ && !IsBreakAt(at)) at += unitSize_;
    if (at + unitSize_ <= dataEnd_) {
      const std::size_t next = at + unitSize_;
      if (next + unitSize_ <= dataEnd_) {
        // CR LF and LF CR are one break; CR CR and LF LF are two.
        const bool pair = IsUnit(at, cr_) ? IsUnit(next, lf_) : IsUnit(next, cr_);
        SetPiece(at, pair ? next + unitSize_ : next, false);
        return;
      }
      // The break ends the data: the unit after it decides its length.
      if (AtEndOfFile()) {
        SetPiece(at, next, false);
        return;
      }
      if (Refill()) continue;
      // The buffer is full up to the break: the text goes first, the break
      // with the next piece, once the unit after it is read.
      SetPiece(at, at, false);
      return;
    }
    if (!AtEndOfFile()) {
      if (Refill()) continue;
      const std::size_t pieceEnd = WholeCharacterEnd();
      SetPiece(pieceEnd, pieceEnd, false);
      return;
    }
    SetPiece(dataEnd_, dataEnd_, true);
    return;
  }
}

bool FileLineLoop::Refill() {
  if (lineBegin_ > 0) {
    std::memmove(buffer_, buffer_ + lineBegin_, dataEnd_ - lineBegin_);
    dataEnd_ -= lineBegin_;
    lineBegin_ = 0;
  }
  if (dataEnd_ == capacity_) return false;
  MutableData free(buffer_ + dataEnd_, buffer_ + capacity_);
  reader_.ReadSome(free);
  dataEnd_ = static_cast<std::size_t>(free.begin - buffer_);
  return true;
}

std::size_t FileLineLoop::WholeCharacterEnd() {
  // Only whole code units can end a character.
  const std::size_t end = lineBegin_ + (dataEnd_ - lineBegin_) / unitSize_ * unitSize_;
  if (transcoder_.IsSingleByte()) return end;
  if (transcoder_.IsUTF8()) {
    std::size_t lead = end;
    while (lead > lineBegin_ && end - lead < maxCharacterSearch) {
      --lead;
      const int following = UTF8FollowingBytes(buffer_[lead]);
      if (following < 0) continue;  // a continuation byte
      const std::size_t characterEnd = lead + 1 + static_cast<std::size_t>(following);
      if (characterEnd <= end) return characterEnd;
      if (lead > lineBegin_) return lead;
      break;
    }
    throw ExpectedFileEncodingMismatch();
  }
  for (std::size_t cut = end; cut > lineBegin_ && end - cut < maxCharacterSearch; cut -= unitSize_) {
    if (transcoder_.IsWholeText(ConstData(buffer_ + lineBegin_, buffer_ + cut))) return cut;
  }
  throw ExpectedFileEncodingMismatch();
}
