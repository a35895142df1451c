// Builds an XMLElement tree from the events of any XML reader. It serves one
// document: the first start event makes the root, and TakeRoot hands it over.
// A start event deeper than MaxXMLNestingDepth raises XMLNestingTooDeep.
#pragma once

#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLReceiver.h"

#include <memory>
#include <vector>

class XMLTreeParser : public XMLReceiver {
public:
  XMLTreeParser() = default;
  XMLTreeParser(const XMLTreeParser&) = delete;
  XMLTreeParser& operator=(const XMLTreeParser&) = delete;

  // With no element open, a start makes a new root in place of any earlier one.
  void StartElement(UTF8Ref name, const XMLAttributeMap& attributes) override;
  // End-tag names are not compared; an end with nothing open is ignored.
  void EndElement() override;
  // Text outside the root is dropped.
  void Text(UTF8Ref text) override;

  bool HasRoot() const noexcept { return root_ != nullptr; }
  // The root, or null when none was started or it was taken.
  std::unique_ptr<XMLElement> TakeRoot() noexcept;

private:
  std::unique_ptr<XMLElement> root_;
  // Innermost last. Only the innermost element gains children, so the
  // pointers below it stay valid.
  std::vector<XMLElement*> open_;
};
