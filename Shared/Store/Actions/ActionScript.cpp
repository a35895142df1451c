#include "Shared/Store/Actions/ActionScript.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <string>

namespace {

// The trimmed script with every line break written as CR LF.
std::string NormalizedScript(UTF8Ref script) {
  const UTF8Ref trimmed = TrimWhitespace(script);
  std::string result;
  result.reserve(trimmed.Length());
  for (const char* p = trimmed.begin; p < trimmed.end; ++p) {
    if (*p == '\r') {
      result += "\r\n";
      if (p + 1 < trimmed.end && p[1] == '\n') ++p;
    } else if (*p == '\n') {
      result += "\r\n";
    } else {
      result += *p;
    }
  }
  return result;
}

}  // namespace

bool ActionScript::Equals(const ActionScript& other) const {
  return EqualsIgnoringCase(MIMEType, other.MIMEType) && NormalizedScript(Script) == NormalizedScript(other.Script);
}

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
