// The failures of the action-script syntax check. Each carries the number of
// the script line on which it was found and a fixed message; the check stops at
// the first one. Derived parsers add their own classes to this family.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

class ActionSyntaxError : public DebuggableException {
public:
  // A failure without a more specific class.
  explicit ActionSyntaxError(std::uint32_t lineNumber) noexcept
      : ActionSyntaxError(lineNumber, "Non-specific syntax error.") {}
  // The message must outlive the exception (a literal).
  ActionSyntaxError(std::uint32_t lineNumber, const char* message) noexcept
      : lineNumber_(lineNumber), message_(message) {}

  // 1 for the first line of the script; blank lines between commands are not counted.
  std::uint32_t LineNumber() const noexcept { return lineNumber_; }
  UTF8Ref GetMessage() const noexcept override;

private:
  std::uint32_t lineNumber_;
  const char* message_;
};

#define ACTION_SYNTAX_ERROR_CLASS(Name, Message)                                       \
  class Name : public ActionSyntaxError {                                              \
  public:                                                                              \
    explicit Name(std::uint32_t lineNumber) noexcept : ActionSyntaxError(lineNumber, Message) {} \
  }

ACTION_SYNTAX_ERROR_CLASS(UnknownCommand, "Unknown action command.");
ACTION_SYNTAX_ERROR_CLASS(ElseifWithoutIf, "ElseIf encountered without If.");
ACTION_SYNTAX_ERROR_CLASS(ElseifAfterElse, "Elseif encountered after Else.");
ACTION_SYNTAX_ERROR_CLASS(ElseWithoutIf, "Else encountered without If.");
ACTION_SYNTAX_ERROR_CLASS(ElseAfterElse, "Else encountered after Else.");
ACTION_SYNTAX_ERROR_CLASS(EndifWithoutIf, "Endif encountered without If.");
ACTION_SYNTAX_ERROR_CLASS(InvalidInsidePrefetchBlock, "Command invalid inside prefetch block.");
ACTION_SYNTAX_ERROR_CLASS(InvalidOutsidePrefetchBlock, "Command invalid outside prefetch block.");
ACTION_SYNTAX_ERROR_CLASS(InvalidPrefetchBlockLocation,
                          "Only comments and blank lines are allowed before prefetch block.");
ACTION_SYNTAX_ERROR_CLASS(MultiplePrefetchBlocks, "Only a single begin prefetch block is allowed.");
ACTION_SYNTAX_ERROR_CLASS(MissingBeginPrefetchBlock, "End prefetch block found before begin prefetch block.");
ACTION_SYNTAX_ERROR_CLASS(RelevanceSubstitutionNotAllowed, "Relevance substitution not allowed.");
ACTION_SYNTAX_ERROR_CLASS(RelevanceSubstitutionSyntaxError, "Relevance substitution missing trailing '}'.");
ACTION_SYNTAX_ERROR_CLASS(MissingCreateFileDelimiter, "Missing 'createfile until' end delimiter definition.");
ACTION_SYNTAX_ERROR_CLASS(MissingCreateFileEndDelimiter, "Missing 'createfile until' end delimiter in action.");
ACTION_SYNTAX_ERROR_CLASS(MissingOverrideDelimiter, "Missing 'override' end delimiter in definition.");
ACTION_SYNTAX_ERROR_CLASS(MissingOverrideCommandTerminator, "Missing 'override' end delimiter in action.");
ACTION_SYNTAX_ERROR_CLASS(UnknownOverrideCommand, "Overrides not available for this command.");

#undef ACTION_SYNTAX_ERROR_CLASS
