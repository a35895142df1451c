#include "Shared/Portable/Actions/ActionRelevanceProcessor.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstring>
#include <string_view>

namespace {

const ConstData LineSeparator(std::string_view("\r\n"));
const ConstData OpeningBrace(std::string_view("{"));
const ConstData ClosingBrace(std::string_view("}"));

}  // namespace

ActionRelevanceProcessor::ActionRelevanceProcessor(const RelevanceChainFactory& makeRelevanceChain,
                                                   LineReceiver& output)
    : appender_(output),
      lineMaker_(appender_),
      relevanceChain_(makeRelevanceChain(lineMaker_)),
      output_(&output),
      target_(&output) {
  ORV_REQUIRE(relevanceChain_ != nullptr);
}

ActionRelevanceProcessor::~ActionRelevanceProcessor() = default;

void ActionRelevanceProcessor::Start(std::uint64_t offset) {
  inSubstitution_ = false;
  target_ = output_;
  output_->Start(offset);
}

void ActionRelevanceProcessor::Text(ConstData text) {
  // The brace that would end this kind of text is written twice.
  const std::uint8_t brace = inSubstitution_ ? '}' : '{';
  const std::uint8_t* at = text.begin;
  const std::uint8_t* const end = text.begin + text.Length();
  while (at < end) {
    const void* const found = std::memchr(at, brace, static_cast<std::size_t>(end - at));
    if (found == nullptr) {
      target_->ReceiveText(ConstData(at, end));
      break;
    }
    // The piece up to and including the brace, then the brace once more.
    const std::uint8_t* const afterBrace = static_cast<const std::uint8_t*>(found) + 1;
    target_->ReceiveText(ConstData(at, afterBrace));
    target_->ReceiveText(ConstData(afterBrace - 1, afterBrace));
    at = afterBrace;
  }
}

void ActionRelevanceProcessor::EndLine(LineBreakOffsets lineBreak) {
  if (inSubstitution_) CloseSubstitution();
  target_->EndLine(lineBreak);
}

void ActionRelevanceProcessor::End(std::uint64_t offset) {
  if (inSubstitution_) CloseSubstitution();
  output_->End(offset);
}

void ActionRelevanceProcessor::BeginSubstitution() {
  ORV_REQUIRE(!inSubstitution_);
  output_->ReceiveText(OpeningBrace);
  // The flattener lets go of its target at each End.
  flattener_.Init(LineSeparator, *relevanceChain_);
  target_ = &flattener_;
  inSubstitution_ = true;
  flattener_.Start(0);
}

void ActionRelevanceProcessor::EndSubstitution() {
  ORV_REQUIRE(inSubstitution_);
  CloseSubstitution();
  output_->ReceiveText(ClosingBrace);
}

void ActionRelevanceProcessor::CloseSubstitution() {
  // The state is back to literal text before the chain ends, which may raise.
  inSubstitution_ = false;
  target_ = output_;
  flattener_.End(0);
}
