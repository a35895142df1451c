// Finds the relevance substitutions in the lines of an action script: a single
// "{" opens one and a single "}" closes it, while a doubled brace stands for
// one literal brace. Substitutions never span lines. The lines may arrive in
// pieces split anywhere, a doubled brace included.
#pragma once

#include "Shared/Portable/Lines/LineReceiver.h"

#include <cstdint>

class ActionSubstitutionReceiver;

class ActionSubstitutionMaker : public LineReceiver {
public:
  // The receiver is not owned.
  explicit ActionSubstitutionMaker(ActionSubstitutionReceiver& target) noexcept : target_(&target) {}

  void Start(std::uint64_t offset) override;
  void ReceiveText(ConstData text) override;
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;

private:
  void Reset() noexcept;
  // A delimiter not followed by the same one takes effect.
  void SettleDelimiter();

  ActionSubstitutionReceiver* target_;
  // The last byte seen was a single delimiter whose meaning waits on the next.
  bool delimiterPending_ = false;
  // "{" in literal text, "}" inside a substitution.
  std::uint8_t delimiter_ = '{';
};
