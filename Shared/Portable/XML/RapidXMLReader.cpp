#include "Shared/Portable/XML/RapidXMLReader.h"

#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/XMLNestingDepth.h"
#include "Shared/Portable/XML/XMLTreeParser.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <vector>

namespace {

using CharTable = rapidxml::internal::lookup_tables<0>;

// The parser descends one level of recursion per open element and cannot be
// told to stop, so the nesting is measured first. This scan follows the
// parser's own grammar with its own character tables, byte for byte, over the
// same terminated text; it does not expand references, which never change
// where markup begins. Where the parser would fail, the scan stops: the parser
// fails there too, before it descends any deeper than the scan has seen.
class NestingScan {
public:
  explicit NestingScan(const char* text) : p_(text) {}

  void Run() {
    SkipByteOrderMark();
    for (;;) {
      SkipWhile(CharTable::lookup_whitespace);
      if (*p_ == '\0') return;
      if (depth_ == 0) {
        if (*p_ != '<') return;
        ++p_;
      } else if (*p_ != '<') {
        SkipWhile(CharTable::lookup_text);  // character data up to the next markup
        continue;
      } else if (p_[1] == '/') {
        p_ += 2;
        SkipWhile(CharTable::lookup_node_name);
        SkipWhile(CharTable::lookup_whitespace);
        if (*p_ != '>') return;
        ++p_;
        --depth_;
        continue;
      } else {
        ++p_;
      }
      if (!ScanNode()) return;
    }
  }

private:
  // After "<". False where the parser would fail.
  bool ScanNode() {
    if (*p_ == '?') return SkipPast("?>");  // the XML declaration or a processing instruction
    if (*p_ == '!') {
      if (p_[1] == '-' && p_[2] == '-') {
        p_ += 3;
        return SkipPast("-->");
      }
      if (std::strncmp(p_ + 1, "[CDATA[", 7) == 0) {
        p_ += 8;
        return SkipPast("]]>");
      }
      if (std::strncmp(p_ + 1, "DOCTYPE", 7) == 0 && Is(CharTable::lookup_whitespace, p_[8])) {
        p_ += 9;
        return SkipDoctype();
      }
      ++p_;
      return SkipPast(">");
    }
    return ScanElement();
  }

  bool ScanElement() {
    const char* name = p_;
    SkipWhile(CharTable::lookup_node_name);
    if (p_ == name) return false;
    SkipWhile(CharTable::lookup_whitespace);
    while (Is(CharTable::lookup_attribute_name, *p_)) {
      SkipWhile(CharTable::lookup_attribute_name);
      SkipWhile(CharTable::lookup_whitespace);
      if (*p_ != '=') return false;
      ++p_;
      SkipWhile(CharTable::lookup_whitespace);
      const char quote = *p_;
      if (quote != '\'' && quote != '"') return false;
      ++p_;
      SkipWhile(quote == '\'' ? CharTable::lookup_attribute_data_1 : CharTable::lookup_attribute_data_2);
      if (*p_ != quote) return false;
      ++p_;
      SkipWhile(CharTable::lookup_whitespace);
    }
    // An empty element is a level of the parser's recursion too, if only briefly.
    if (depth_ + 1 > MaxXMLNestingDepth) throw XMLNestingTooDeep();
    if (*p_ == '>') {
      ++p_;
      ++depth_;
      return true;
    }
    if (p_[0] == '/' && p_[1] == '>') {
      p_ += 2;
      return true;
    }
    return false;
  }

  // Up to the ">" outside brackets; brackets nest and are not quoted.
  bool SkipDoctype() {
    while (*p_ != '>') {
      if (*p_ == '\0') return false;
      if (*p_ == '[') {
        ++p_;
        for (int brackets = 1; brackets > 0; ++p_) {
          if (*p_ == '\0') return false;
          if (*p_ == '[') ++brackets;
          if (*p_ == ']') --brackets;
        }
      } else {
        ++p_;
      }
    }
    ++p_;
    return true;
  }

  void SkipByteOrderMark() {
    if (std::strncmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
  }
  bool SkipPast(const char* terminator) {
    const char* found = std::strstr(p_, terminator);
    if (found == nullptr) return false;
    p_ = found + std::strlen(terminator);
    return true;
  }
  static bool Is(const unsigned char* table, char c) { return table[static_cast<unsigned char>(c)] != 0; }
  void SkipWhile(const unsigned char* table) {
    while (Is(table, *p_)) ++p_;
  }

  const char* p_;
  std::size_t depth_ = 0;
};

UTF8Ref NameOf(const rapidxml::xml_base<char>& item) { return UTF8Ref(item.name(), item.name() + item.name_size()); }
UTF8Ref ValueOf(const rapidxml::xml_base<char>& item) { return UTF8Ref(item.value(), item.value() + item.value_size()); }

void StartNode(const rapidxml::xml_node<char>& node, XMLReceiver& receiver) {
  XMLAttributeMap attributes;
  // emplace keeps the first value of a repeated name
  for (const auto* a = node.first_attribute(); a != nullptr; a = a->next_attribute())
    attributes.emplace(SharedUString(AutoUString<UTF8>(NameOf(*a))), SharedUString(AutoUString<UTF8>(ValueOf(*a))));
  receiver.StartElement(NameOf(node), attributes);
}

}  // namespace

void ReplayRapidXmlNode(const rapidxml::xml_node<char>& node, XMLReceiver& receiver) {
  // For each open element, innermost last, the child node to visit next.
  std::vector<const rapidxml::xml_node<char>*> next;
  StartNode(node, receiver);
  next.push_back(node.first_node());
  while (!next.empty()) {
    const rapidxml::xml_node<char>* child = next.back();
    if (child == nullptr) {
      next.pop_back();
      receiver.EndElement();
      continue;
    }
    next.back() = child->next_sibling();
    switch (child->type()) {
      case rapidxml::node_element:
        if (next.size() >= MaxXMLNestingDepth) throw XMLNestingTooDeep();
        StartNode(*child, receiver);
        next.push_back(child->first_node());
        break;
      case rapidxml::node_data:
      case rapidxml::node_cdata:
        receiver.Text(ValueOf(*child));
        break;
      default:  // the default parse flags make no other kind of node
        break;
    }
  }
}

void ParseXMLRapid(UTF8Ref text, XMLReceiver& receiver) {
  if (text.Empty()) throw RapidXMLEmptyXmlRef();
  // The parser works in place and stops at a zero byte.
  std::vector<char> copy(text.begin, text.begin + text.Length());
  copy.push_back('\0');
  NestingScan(copy.data()).Run();
  // The document holds a sizeable static pool: keep it off the stack.
  auto document = std::make_unique<rapidxml::xml_document<char>>();
  document->parse<0>(copy.data());
  if (const rapidxml::xml_node<char>* first = document->first_node()) ReplayRapidXmlNode(*first, receiver);
}

std::unique_ptr<XMLElement> ParseXMLDocumentRapid(UTF8Ref text) {
  XMLTreeParser parser;
  ParseXMLRapid(text, parser);
  if (!parser.HasRoot()) throw FormatError();
  return parser.TakeRoot();
}
