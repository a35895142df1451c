// Turns the header fields of one entry message of a file list into a
// FileListEntry for its receiver. An entry needs a URL, a type, a (legacy)
// name and a modification time: a message lacking one yields no entry,
// silently. Text values are kept up to 256 bytes (the type 32) and decoded
// digests and base64 values up to 256 bytes; longer ones are cut. A hashinfo
// value that is not "algorithm,hex" raises BadHashInfo.
#pragma once

#include "Shared/Portable/Codecs/Base64Decoder.h"
#include "Shared/Portable/Codecs/BufferFiller.h"
#include "Shared/Portable/Codecs/HexDecoder.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/FileLists/FileListValueCollectors.h"
#include "Shared/Portable/MIME/FileListReceiver.h"
#include "Shared/Portable/MIME/ManyVersionMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/Pipeline/FillBuffer.h"
#include "Shared/Portable/Pipeline/IntegerMaker.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A hashinfo value does not split into an algorithm and a digest at one comma.
class BadHashInfo : public DebuggableException {};

class FileListEntryMaker : public MessageReceiver {
public:
  static constexpr std::size_t ValueCapacity = 256;
  static constexpr std::size_t TypeCapacity = 32;

  FileListEntryMaker() noexcept;
  FileListEntryMaker(const FileListEntryMaker&) = delete;
  FileListEntryMaker& operator=(const FileListEntryMaker&) = delete;

  // The receiver of the entries (not owned); bind it before the first message.
  void SetTarget(FileListEntryReceiver& target) noexcept { target_ = &target; }
  // The parser that turns an entry message's lines into this maker's events.
  LineReceiver& Lines() noexcept { return messageMaker_; }

  void Start(std::uint64_t offset) override;
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  // The field whose value is completed at EndHeader.
  enum class Field : std::uint8_t { None, HashInfo, AgentHashInfo };

  struct Slot {
    std::uint8_t bytes[ValueCapacity] = {};
    FillBuffer fill{MutableData(bytes, ValueCapacity)};
    bool present = false;
    void Clear() noexcept {
      fill.cursor = fill.start;
      present = false;
    }
  };

  DataReceiver& Decode(Slot& slot, DataFilter& filter);
  DataReceiver& Text(std::string& target, std::size_t capacity, bool& present);
  // Turns a completed hashinfo value into a digest of the list.
  static void AddHashInfo(const std::string& value, std::vector<FileListDigest>& digests);
  void Deliver();

  FileListEntryReceiver* target_ = nullptr;
  MessageMaker messageMaker_;
  Field field_ = Field::None;

  std::string url_, utf8URL_, name_, utf8Name_, type_, modified_, haURLName_;
  bool urlPresent_ = false, utf8URLPresent_ = false, namePresent_ = false, utf8NamePresent_ = false;
  bool ignoredPresence_ = false;
  std::uint64_t size_ = 0;
  std::uint64_t agentSize_ = 0;
  ManyVersion creationVersion_;
  ManyVersion modificationVersion_;
  std::string hashInfo_;
  std::vector<FileListDigest> digests_;
  std::vector<FileListDigest> agentDigests_;
  Slot hash_, agentSHA1_, agentTransform_, encryptedData_;

  CappedTextCollector text_;
  Uint64Maker integer64_;
  ManyVersionMaker version_;
  StringReceiver growingText_;
  BufferFiller filler_;
  HexDecoder hex_;
  Base64Decoder base64_;
};
