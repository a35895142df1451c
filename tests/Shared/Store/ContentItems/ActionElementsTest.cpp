#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Store/ContentItems/ContentItemXML.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string WriteActions(const ORVRemedo& item) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartDocument(true).StartElement("Remedo");
  WriteRemedoActionElements(writer, item);
  writer.EndElement().Finish(true);
  return text.ToStdString();
}

// The element names and IDs of the written actions, in order.
std::vector<std::string> Written(const ORVRemedo& item) {
  const auto document = ParseXMLDocumentRapid(UTF8Ref(WriteActions(item)));
  std::vector<std::string> names;
  for (const XMLElement& child : document->GetChildren())
    names.push_back(std::string(child.GetName().View()) + ":" + std::string(child.GetAttribute("ID").View()));
  return names;
}

RemedoAction ActionWithID(const char* id) {
  RemedoAction action;
  action.ID.Assign(UTF8Ref(std::string_view(id)));
  return action;
}

}  // namespace

TEST(ActionElementsTest, TheFirstDefaultActionNamesTheDefault) {
  const auto element = ParseXMLDocumentRapid(
      "<Remedo><Action ID=\"C\"/><DefaultAction ID=\"A\"/><DefaultAction ID=\"B\"/></Remedo>");
  ORVRemedo item;
  ReadRemedoActionElements(*element, item);
  EXPECT_EQ(item.GetDefaultActionID().View(), "A");
  ASSERT_EQ(item.Actions().size(), 3u);
  // Only the action that carries the default's ID is written as the default.
  EXPECT_EQ(Written(item), (std::vector<std::string>{"DefaultAction:A", "Action:B", "Action:C"}));
}

TEST(ActionElementsTest, DefaultsAreFoundWithoutCaseButWrittenByExactID) {
  ORVRemedo item;
  item.Actions() = {ActionWithID("first"), ActionWithID("Fix"), ActionWithID("fix")};
  item.SetDefaultActionID(UTF8Ref("fix"));
  EXPECT_TRUE(item.HasAction(UTF8Ref("FIX")));
  EXPECT_EQ(Written(item), (std::vector<std::string>{"DefaultAction:fix", "Action:first", "Action:Fix"}));

  item.SetDefaultActionID(UTF8Ref("FIRST"));
  EXPECT_TRUE(item.HasListedValue());
  EXPECT_EQ(Written(item), (std::vector<std::string>{"Action:first", "Action:Fix", "Action:fix"}));
}
