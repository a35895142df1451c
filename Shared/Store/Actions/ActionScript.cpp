#include "Shared/Store/Actions/ActionScript.h"

#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"

void ActionScript::ReadXML(const XMLElement& element) {
  MIMEType.Assign(element.HasAttribute("MIMEType") ? element.GetAttribute("MIMEType") : UTF8Ref(DefaultMIMEType));
  Script.Assign(element.GetText());
}

void ActionScript::WriteXML(XMLWriter& writer) const {
  writer.WriteAttribute("MIMEType", MIMEType);
  writer.WriteTextOrCDATA(Script);
}

ActionScript MakeActionScript(UTF8Ref mimeType, UTF8Ref script) {
  ActionScript result;
  result.MIMEType.Assign(mimeType);
  result.Script.Assign(script);
  return result;
}
