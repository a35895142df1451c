// Removes the block comments ("/*" to "*/") from relevance text, writing one
// space in place of each so that the words on either side stay apart. Text
// between double quotes is a relevance string and passes untouched, comment
// markers included. A comment still open at End raises.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

// The relevance text ended inside a block comment.
class UnterminatedRelevanceComment : public DebuggableException {};

class RelevanceCommentStripper : public DataReceiver {
public:
  // The output is not owned.
  explicit RelevanceCommentStripper(DataReceiver& output) noexcept : output_(&output) {}

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  enum class State : std::uint8_t {
    Text,
    // A "/" that may open a comment, not yet written.
    AfterSlash,
    Comment,
    // A "*" in a comment that may close it.
    AfterStar,
    String,
  };

  State state_ = State::Text;
  DataReceiver* output_;
};

// The text without its block comments; UnterminatedRelevanceComment when one
// is left open.
AutoUString<UTF8> StripRelevanceComments(UTF8Ref text);
