// Walks a nested MIME document part by part for a MessagePartReceiver. Fed by
// a MessageMaker, it tracks the content type of each part and, for a part the
// receiver wants split, feeds the body to a splitter from the receiver's
// factory, whose nested messages come back into this object one level deeper.
// Nesting deeper than the limit (DefaultNestingLimit unless given) raises
// MessageNestingTooDeep. After a complete document the maker is ready for the
// next one; after a failure it must not be used again.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/DataTee.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class MessagePartReceiver;
class MessageSplitterFactory;

// A MIME document nests parts deeper than the limit.
class MessageNestingTooDeep : public DebuggableException {};

class MessagePartMaker : public MessageReceiver {
public:
  static constexpr std::size_t DefaultNestingLimit = 64;

  explicit MessagePartMaker(std::size_t nestingLimit = DefaultNestingLimit) noexcept;
  // The tokeniser and the splitters point at this object.
  MessagePartMaker(const MessagePartMaker&) = delete;
  MessagePartMaker& operator=(const MessagePartMaker&) = delete;

  // Binds the receiver; call before Start.
  void SetTarget(MessagePartReceiver& target) noexcept { target_ = &target; }

  // A part begins; its default type is the receiver's PartType of the
  // enclosing part's type (message/rfc822 around the outermost message).
  void Start(std::uint64_t offset) override;
  // A Content-Type value goes both to the receiver and to the type parser.
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  struct SplitterEntry {
    MessageSplitterFactory* factory;
    LineReceiver* splitter;
  };

  std::vector<SplitterEntry> splitters_;
  std::vector<std::uint32_t> types_;  // of the enclosing parts
  ContentTypeReceiver contentType_;
  StructuredFieldMaker fieldMaker_{contentType_};
  std::optional<DataTee2> contentTypeTee_;
  MessagePartReceiver* target_ = nullptr;
  std::uint32_t currentType_ = MediaTypes::MessageRFC822;
  // Whether the part that ends next was split: set by Body, and set again
  // when a nested part ends, since the next End then belongs to its parent.
  bool split_ = false;
  std::size_t nestingLimit_;
};
