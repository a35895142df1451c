// Builds an XMLElementPL tree with the simple parser. The root stays with the
// parser, which rebuilds it in place for the next document. The caller judges
// the result: a document is whole when it has a root and no element is left
// open. An element deeper than MaxXMLNestingDepth raises XMLNestingTooDeep.
#pragma once

#include "Shared/Portable/XML/SimpleXMLParserPL.h"
#include "Shared/Portable/XML/XMLElementPL.h"

#include <memory>
#include <vector>

class XMLTreeParserPL : public SimpleXMLParserPL {
public:
  XMLTreeParserPL() = default;

  // Null until the first element starts.
  XMLElementPL* GetRoot() noexcept { return root_.get(); }
  bool HasOpenElements() const noexcept { return !open_.empty(); }

  void StartElement(UTF8Ref name, const XMLAttributePointers& attributes) override;
  // End-tag names are not compared; an end with nothing open is ignored.
  void EndElement(UTF8Ref name) override;
  // Text outside the root is dropped.
  void Text(UTF8Ref text) override;

private:
  std::unique_ptr<XMLElementPL> root_;
  std::vector<XMLElementPL*> open_;  // innermost last
};
