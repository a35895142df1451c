// What a MessagePartMaker drives: the message events of every part of a nested
// MIME document, with the part's content type at the points where it matters.
// A part whose body the receiver wants split ends with EndSplit, every other
// part with End; nested parts arrive between the Start and the EndSplit of
// their enclosing part. Content types are media type codes (MediaTypes.h).
#pragma once

#include "Shared/Portable/MIME/MessageReceiver.h"

#include <cstdint>

class MessageSplitterFactory;

class MessagePartReceiver : public MessageReceiver {
public:
  // Asked when a part's body begins: whether the body holds nested parts.
  virtual bool IsSplit(std::uint64_t offset, std::uint32_t contentType) = 0;
  // A split part ends; called instead of End.
  virtual void EndSplit(std::uint64_t offset, std::uint32_t contentType) = 0;
  // The factory of the splitter for a part that IsSplit accepted.
  virtual MessageSplitterFactory& SplitterFactory(std::uint32_t contentType) = 0;
  // The type of a part that names none, inside a part of the given type.
  virtual std::uint32_t PartType(std::uint32_t parentType) = 0;
};
