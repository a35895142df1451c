#include "Shared/Portable/MIME/MessagePartMaker.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/MIME/MessagePartReceiver.h"
#include "Shared/Portable/MIME/MessageSplitterFactory.h"

#include <string_view>

MessagePartMaker::MessagePartMaker(std::size_t nestingLimit) noexcept : nestingLimit_(nestingLimit) {}

void MessagePartMaker::Start(std::uint64_t offset) {
  // Every level of nesting adds frames to the stack that pushes the lines.
  if (types_.size() >= nestingLimit_) throw MessageNestingTooDeep();
  types_.push_back(currentType_);
  currentType_ = target_->PartType(currentType_);
  contentType_.Reset(currentType_);
  target_->Start(offset);
}

DataReceiver& MessagePartMaker::Header(std::uint64_t offset, ConstData name) {
  DataReceiver& value = target_->Header(offset, name);
  if (name.View() != std::string_view("content-type")) return value;
  contentTypeTee_.emplace(fieldMaker_, value);
  return *contentTypeTee_;
}

void MessagePartMaker::EndHeader(std::uint64_t offset) { target_->EndHeader(offset); }

LineReceiver& MessagePartMaker::Body(std::uint64_t offset) {
  currentType_ = contentType_.MediaSubtype();
  if (!target_->IsSplit(offset, currentType_)) {
    split_ = false;
    return target_->Body(offset);
  }
  split_ = true;
  MessageSplitterFactory& factory = target_->SplitterFactory(currentType_);
  LineReceiver& splitter = factory.MakeSplitter(*this, contentType_);
  splitters_.push_back({&factory, &splitter});
  return splitter;
}

void MessagePartMaker::End(std::uint64_t offset) {
  // Every End closes a part that Start opened and Body gave a body.
  ORV_REQUIRE(!types_.empty() && (!split_ || !splitters_.empty()));
  if (split_) {
    target_->EndSplit(offset, currentType_);
    const SplitterEntry entry = splitters_.back();
    splitters_.pop_back();
    entry.factory->ReleaseSplitter(*entry.splitter);
  } else {
    target_->End(offset);
    split_ = true;
  }
  currentType_ = types_.back();
  types_.pop_back();
}
