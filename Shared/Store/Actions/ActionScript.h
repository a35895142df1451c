// The script of an action: its MIME type and text. A new script, and one read
// from an element without "MIMEType", has the type of the client's action
// shell.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

class XMLElement;
class XMLWriter;

struct ActionScript {
  static constexpr char DefaultMIMEType[] = "application/x-Remedo-Windows-Shell";

  AutoUString<UTF8> MIMEType{UTF8Ref(DefaultMIMEType)};
  AutoUString<UTF8> Script;

  // MIME types without regard to ASCII case; scripts after trimming
  // whitespace at both ends and writing every line break (LF, CR or CR LF) as
  // CR LF, so that a script's line endings do not make it differ.
  bool Equals(const ActionScript& other) const;

  // From an "ActionScript" element: the attribute "MIMEType" and the text.
  void ReadXML(const XMLElement& element);
  // The attribute "MIMEType" and the script as text, into the open element.
  void WriteXML(XMLWriter& writer) const;
};

ActionScript MakeActionScript(UTF8Ref mimeType, UTF8Ref script);
