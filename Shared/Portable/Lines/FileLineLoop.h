// Walks the lines of a text file in any character set inside a caller's
// buffer, reading more only when a line or its break runs past the data held.
// The file's byte-order mark, when it has one, overrides the set the caller
// expects. A line longer than the buffer comes in pieces with empty breaks,
// each ending on a whole character: join pieces until one has a break or is final.
#pragma once

#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Files/FileReader.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <cstdint>

// A full buffer holds no whole character of the file's set.
class ExpectedFileEncodingMismatch : public DebuggableException {};

class FileLineLoop {
public:
  // The least buffer a loop takes: room for a break of two 4-byte units and more.
  static constexpr std::size_t MinimumBuffer = 16;

  // Converts the text of one character set to UTF-8 and back.
  class TranscodeHelper {
  public:
    // Raises the ICUResult of opening a set the converter library does not know.
    explicit TranscodeHelper(UTF8Ref encodingName);

    // The canonical name of the set.
    UTF8Ref Name() const noexcept { return converter_.Name(); }
    bool IsUTF8() const noexcept { return converter_.IsUTF8(); }
    bool IsSingleByte() const noexcept { return converter_.IsSingleByte(); }
    // The bytes of the set's smallest character: 2 for UTF-16, 4 for UTF-32.
    std::size_t CodeUnitSize() const noexcept { return static_cast<std::size_t>(converter_.MinCharSize()); }

    // Appends the UTF-8 form of bytes in the set. Bytes that are not text in
    // the set raise a CharacterSetResult whose call is "FileLineLoop::TranscodeHelper".
    void AppendUTF8(ConstData bytes, AutoUString<UTF8>& output);
    // The bytes of UTF-8 text in the set, raising as AppendUTF8 does.
    AutoUString<IANANamedTextEncoding> FromUTF8(UTF8Ref text);
    // Whether the bytes are whole characters of the set.
    bool IsWholeText(ConstData bytes);

  private:
    ICUConverter converter_;
  };

  // Opens the file and stands on the first line of the text that starts
  // `offset` bytes after the byte-order mark. The buffer is the caller's, at
  // least MinimumBuffer bytes, and must outlive the loop. File errors come
  // from the file layer.
  FileLineLoop(MutableData buffer, const FileLocation& location, std::uint64_t offset, UTF8Ref encodingName);
  FileLineLoop(const FileLineLoop&) = delete;
  FileLineLoop& operator=(const FileLineLoop&) = delete;

  // The set the file is read in: the mark's, else the one the caller named.
  UTF8Ref EncodingName() const noexcept { return transcoder_.Name(); }

  // The current piece and its break, in the file's set, valid until Next.
  ConstData Line() const noexcept { return ConstData(buffer_ + lineBegin_, buffer_ + lineEnd_); }
  ConstData LineBreak() const noexcept { return ConstData(buffer_ + lineEnd_, buffer_ + breakEnd_); }
  // The current piece is the file's last.
  bool IsFinal() const noexcept { return final_; }
  // Appends the current piece as UTF-8 (see TranscodeHelper::AppendUTF8).
  void AppendLineAsUTF8(AutoUString<UTF8>& output);

  // Moves to the next piece. True when the piece left behind completed its
  // line (it had a break or was the last).
  bool Next();

  // Every byte of the file has been read into the buffer.
  bool AtEndOfFile() { return reader_.AtEnd(); }
  // No byte of the buffer is left after the current position.
  bool BufferUsedUp() const noexcept { return lineBegin_ >= dataEnd_; }

private:
  struct ByteOrderMark {
    IANANamedTextEncoding encoding;
    std::uint64_t length = 0;
  };
  static ByteOrderMark ReadByteOrderMark(WindowsPlatform::FileReadingPath& path, UTF8Ref expected);

  void FindLine();
  // Moves the bytes from the current position to the buffer's start and reads
  // more behind them; false when the buffer is full from the start.
  bool Refill();
  bool IsBreakAt(std::size_t at) const noexcept;
  bool IsUnit(std::size_t at, const AutoUString<IANANamedTextEncoding>& unit) const noexcept;
  // The end of the last whole character in a full buffer.
  std::size_t WholeCharacterEnd();
  void SetPiece(std::size_t lineEnd, std::size_t breakEnd, bool final) noexcept;

  std::uint8_t* buffer_;
  std::size_t capacity_;
  WindowsPlatform::FileReadingPath path_;
  ByteOrderMark mark_;
  FileReader reader_;
  TranscodeHelper transcoder_;
  std::size_t unitSize_;
  AutoUString<IANANamedTextEncoding> cr_;
  AutoUString<IANANamedTextEncoding> lf_;
  std::size_t dataEnd_ = 0;
  std::size_t lineBegin_ = 0;
  std::size_t lineEnd_ = 0;
  std::size_t breakEnd_ = 0;
  bool final_ = false;
};
