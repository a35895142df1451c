// Writes an action script's lines back out with the relevance of each
// substitution sent through a processing chain of the caller's (the comment
// stripper, typically). Braces are escaped again on the way out: a literal "{"
// and a "}" inside a substitution go out doubled. Text that a chain writes
// lands in the output line as it is.
#pragma once

#include "Shared/Portable/Actions/ActionSubstitutionReceiver.h"
#include "Shared/Portable/Actions/LineAppender.h"
#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/Lines/LineMaker.h"

#include <functional>
#include <memory>

class ActionRelevanceProcessor : public ActionSubstitutionReceiver {
public:
  // Makes the chain that takes a substitution's relevance text as bytes and
  // writes the processed text into the given receiver. The chain carries one
  // stream per substitution.
  using RelevanceChainFactory = std::function<std::unique_ptr<DataReceiver>(DataReceiver& target)>;

  // The output is not owned; the chain is made here, once.
  ActionRelevanceProcessor(const RelevanceChainFactory& makeRelevanceChain, LineReceiver& output);
  ActionRelevanceProcessor(const ActionRelevanceProcessor&) = delete;
  ActionRelevanceProcessor& operator=(const ActionRelevanceProcessor&) = delete;
  ~ActionRelevanceProcessor() override;

  void Start(std::uint64_t offset) override;
  void Text(ConstData text) override;
  // Ends an open substitution with the line, without a closing brace.
  void EndLine(LineBreakOffsets lineBreak) override;
  void End(std::uint64_t offset) override;
  void BeginSubstitution() override;
  void EndSubstitution() override;

private:
  void CloseSubstitution();

  // From the chain's output back to the output line: bytes to lines, then
  // lines appended to the one being written.
  LineAppender appender_;
  LineMaker lineMaker_;
  std::unique_ptr<DataReceiver> relevanceChain_;
  // Relevance text into the chain.
  LineFlattener flattener_;
  LineReceiver* output_;
  // The output, or the flattener while a substitution is open.
  LineReceiver* target_;
  bool inSubstitution_ = false;
};
