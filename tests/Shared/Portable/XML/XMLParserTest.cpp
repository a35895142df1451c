#include "Shared/Portable/XML/XMLParser.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/XML/FormatError.h"
#include "Shared/Portable/XML/XMLLibrary.h"
#include "Shared/Portable/XML/XMLReceiver.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes every event as one line, so a test compares what the receiver saw.
class RecordingReceiver : public XMLReceiver {
public:
  void StartElement(UTF8Ref name, const XMLAttributeMap& attributes) override {
    std::string line = "start " + name.ToStdString();
    for (const auto& [key, value] : attributes) line += " " + key.Ref().ToStdString() + "=" + value.Ref().ToStdString();
    events.push_back(line);
  }
  void EndElement() override { events.push_back("end"); }
  // Pieces of one text run are joined: how the library cuts them is its own.
  void Text(UTF8Ref text) override {
    if (events.empty() || events.back().rfind("text ", 0) != 0) events.emplace_back("text ");
    events.back() += text.ToStdString();
  }

  std::vector<std::string> events;
};

// The names of the files opened inside one directory while it is watched:
// the proof that a parse never touched a file.
class OpenedFiles {
public:
  explicit OpenedFiles(const std::string& directory) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, directory.c_str(), IN_OPEN);
  }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;
  ~OpenedFiles() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Watching() const { return fd_ >= 0; }

  std::set<std::string> Names() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t length = ::read(fd_, buffer, sizeof buffer);
      if (length <= 0) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) names_.insert(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return names_;
  }

private:
  int fd_;
  std::set<std::string> names_;
};

// Serves one text for every entity and notes what it was asked for.
class RecordingSource : public XMLEntitySource {
public:
  explicit RecordingSource(const char* content) : reader_(ConstData(std::string_view(content))) {}

  DataReader& OpenEntity(UTF8Ref publicId, UTF8Ref systemId) override {
    asked.push_back(publicId.ToStdString() + "|" + systemId.ToStdString());
    return reader_;
  }

  std::vector<std::string> asked;

private:
  ConstDataReader reader_;
};

const char* const AttributeSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="a">
    <xs:complexType>
      <xs:sequence><xs:element name="b" type="xs:int" maxOccurs="unbounded"/></xs:sequence>
      <xs:attribute name="x" type="xs:string"/>
    </xs:complexType>
  </xs:element>
</xs:schema>)";

// Accepts only what AttributeSchema refuses: a single child "c".
const char* const OtherSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="a">
    <xs:complexType><xs:sequence><xs:element name="c" type="xs:string"/></xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)";

const char* const NamespaceSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
    targetNamespace="urn:t" xmlns="urn:t" elementFormDefault="qualified">
  <xs:element name="a">
    <xs:complexType><xs:sequence><xs:element name="b" type="xs:int"/></xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)";

const char* const OtherNamespaceSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
    targetNamespace="urn:t" xmlns="urn:t" elementFormDefault="qualified">
  <xs:element name="a">
    <xs:complexType><xs:sequence><xs:element name="c" type="xs:string"/></xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)";

// The type of "a" lives in a second file.
const char* const IncludingSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:include schemaLocation="part.xsd"/>
  <xs:element name="a" type="AType"/>
</xs:schema>)";

const char* const IncludedSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:complexType name="AType"><xs:sequence><xs:element name="b" type="xs:int"/></xs:sequence></xs:complexType>
</xs:schema>)";

class XMLParserTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(directory_.Made()); }

  FileLocation Write(const std::string& name, const std::string& content) {
    WriteTestFile(directory_.Join(name), content);
    return directory_.Location(name);
  }
  std::string PathOf(const std::string& name) const { return directory_.Join(name); }

  static std::string ParseErrorText(const std::string& document, const FileLocation* schema = nullptr) {
    try {
      ParseXMLDocument(ConstData(document), schema);
    } catch (const XMLParsingError& failure) {
      return failure.GetMessage().ToStdString();
    }
    return "(accepted)";
  }

  XMLLibraryToken library_ = StartXMLLibrary();
  TemporaryDirectory directory_;
};

TEST_F(XMLParserTest, ValidDocumentBuildsTheTree) {
  const FileLocation schema = Write("a.xsd", AttributeSchema);
  const auto root = ParseXMLDocument(ConstData("<a x=\"1\">\n  <b>7</b>\n  <b>8</b>\n</a>"), &schema);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName().Ref().ToStdString(), "a");
  EXPECT_EQ(root->GetAttribute("x").ToStdString(), "1");
  ASSERT_EQ(root->GetChildren().size(), 2u);
  EXPECT_EQ(root->GetChild(UTF8Ref("b")).GetText().ToStdString(), "7");
  EXPECT_EQ(root->GetChildren()[1].GetText().ToStdString(), "8");
  // Whitespace in element-only content is ignorable under the schema.
  EXPECT_TRUE(root->GetText().Empty());

  const auto unchecked = ParseXMLDocument(ConstData("<a x=\"1\">\n  <b>7</b>\n</a>"));
  EXPECT_EQ(unchecked->GetText().ToStdString(), "\n  \n");
}

TEST_F(XMLParserTest, ErrorsCarryTheLibraryMessageAndPosition) {
  const FileLocation schema = Write("a.xsd", AttributeSchema);
  struct Case {
    const char* document;
    bool validated;
    const char* message;
  };
  const Case cases[] = {
      {"<a><b></a>", false, "XML parsing error: expected end of tag 'b' Line 1, Character 9"},
      {"<a>\n<b>", false,
       "XML parsing error: input ended before all started tags were ended; last tag started is 'b' "
       "Line 2, Character 4"},
      {"<a x='1' x='2'/>", false,
       "XML parsing error: attribute 'x' is already specified for element 'a' Line 1, Character 17"},
      {"", false, "XML parsing error: invalid document structure Line 1, Character 1"},
      {"<a x=\"1\">\n<b>q</b></a>", true,
       "XML parsing error: value 'q' does not match regular expression facet '[+\\-]?[0-9]+' Line 2, Character 9"},
      {"<a><c/></a>", true, "XML parsing error: no declaration found for element 'c' Line 1, Character 8"},
      {"<a y=\"1\"><b>1</b></a>", true,
       "XML parsing error: attribute 'y' is not declared for element 'a' Line 1, Character 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(ParseErrorText(c.document, c.validated ? &schema : nullptr), c.message);
  }
  // Without the schema the invalid documents are well-formed XML.
  EXPECT_NE(ParseXMLDocument(ConstData("<a><c/></a>")), nullptr);
}

TEST_F(XMLParserTest, EventsBeforeAnErrorReachTheReceiver) {
  RecordingReceiver receiver;
  XMLParser parser(receiver);
  EXPECT_THROW(parser.Parse(ConstData("<a><b>t</b><c></a>")), XMLParsingError);
  const std::vector<std::string> expected{"start a", "start b", "text t", "end", "start c"};
  EXPECT_EQ(receiver.events, expected);
}

TEST_F(XMLParserTest, NamespacesAreDroppedFromNamesAndAttributes) {
  RecordingReceiver receiver;
  XMLParser parser(receiver);
  parser.Parse(ConstData(
      R"(<p:a xmlns:p="urn:p" xmlns:q="urn:q" xmlns="urn:d" p:k="1" q:k="2" z="3"><b/><q:c>t&amp;u</q:c></p:a>)"));
  const std::vector<std::string> expected{"start a k=2 z=3", "start b", "end", "start c", "text t&u", "end", "end"};
  EXPECT_EQ(receiver.events, expected);
}

TEST_F(XMLParserTest, TextIsDeliveredAsUTF8WhateverTheDocumentEncoding) {
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\">\xE0</a>";
  const auto root = ParseXMLDocument(ConstData(latin1));
  EXPECT_EQ(root->GetAttribute("v").ToStdString(), "\xC3\xA9");
  EXPECT_EQ(root->GetText().ToStdString(), "\xC3\xA0");

  // Longer than one read of the library's stream, so it arrives in pieces.
  const std::string body(300000, 'x');
  const auto large = ParseXMLDocument(ConstData("<a>" + body + "\xE2\x82\xAC</a>"));
  EXPECT_EQ(large->GetText().ToStdString(), body + "\xE2\x82\xAC");
}

TEST_F(XMLParserTest, DocumentTypeDeclarationsAreRefusedBeforeAnythingIsRead) {
  const std::string dtd = PathOf("ext.dtd");
  WriteTestFile(dtd, "<!ENTITY e \"from the disk\">");
  OpenedFiles opened(directory_.Path());
  ASSERT_TRUE(opened.Watching());
  const std::string documents[] = {
      "<!DOCTYPE a><a/>",
      "<!DOCTYPE a [<!ENTITY e \"inside\">]><a>&e;</a>",
      "<!DOCTYPE a SYSTEM \"" + dtd + "\"><a>&e;</a>",
      "<!DOCTYPE a PUBLIC \"-//x//y\" \"file://" + dtd + "\"><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + dtd + "\">]><a>&e;</a>",
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + PathOf("missing.dtd") + "\">]><a>&e;</a>",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    RecordingReceiver receiver;
    XMLParser parser(receiver);
    try {
      parser.Parse(ConstData(document));
      ADD_FAILURE() << "accepted";
    } catch (const XMLParsingError& failure) {
      EXPECT_EQ(failure.GetMessage().View().substr(0, 47), "XML parsing error: invalid document structure L");
    }
    EXPECT_TRUE(receiver.events.empty());
  }
  EXPECT_EQ(ParseErrorText("<?xml version=\"1.0\"?>\n<!DOCTYPE a><a/>"),
            "XML parsing error: invalid document structure Line 2, Character 13");
  EXPECT_EQ(opened.Names(), std::set<std::string>{});
}

TEST_F(XMLParserTest, OnlyTheCallersSchemaDecides) {
  const FileLocation schema = Write("a.xsd", AttributeSchema);
  Write("other.xsd", OtherSchema);
  const FileLocation namespaceSchema = Write("ns.xsd", NamespaceSchema);
  Write("nsother.xsd", OtherNamespaceSchema);
  const std::string other = PathOf("other.xsd");
  const std::string nsOther = PathOf("nsother.xsd");
  const std::string xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

  OpenedFiles opened(directory_.Path());
  ASSERT_TRUE(opened.Watching());
  // Each document names the other schema, which would decide the other way.
  const std::string validByOurs = "<a " + xsi + " xsi:noNamespaceSchemaLocation=\"" + other + "\"><b>1</b></a>";
  const std::string validByTheirs = "<a " + xsi + " xsi:noNamespaceSchemaLocation=\"" + other + "\"><c>1</c></a>";
  EXPECT_NE(ParseXMLDocument(ConstData(validByOurs), &schema), nullptr);
  EXPECT_EQ(ParseErrorText(validByTheirs, &schema),
            "XML parsing error: no declaration found for element 'c' Line 1, Character " +
                std::to_string(validByTheirs.find("<c>") + 4));

  const std::string located = "<t:a xmlns:t=\"urn:t\" " + xsi + " xsi:schemaLocation=\"urn:t " + nsOther + "\">";
  EXPECT_NE(ParseXMLDocument(ConstData(located + "<t:b>1</t:b></t:a>"), &namespaceSchema), nullptr);
  EXPECT_NE(ParseErrorText(located + "<t:c>x</t:c></t:a>", &namespaceSchema), "(accepted)");
  // A document in another namespace finds no grammar at all.
  EXPECT_NE(ParseErrorText("<t:a xmlns:t=\"urn:u\" " + xsi + " xsi:schemaLocation=\"urn:u " + nsOther +
                               "\"><t:c>x</t:c></t:a>",
                           &namespaceSchema),
            "(accepted)");
  // Without a schema nothing is validated, and still nothing is loaded.
  EXPECT_NE(ParseXMLDocument(ConstData(validByOurs)), nullptr);
  EXPECT_EQ(opened.Names(), (std::set<std::string>{"a.xsd", "ns.xsd"}));

  // Not even a caller's entity source is asked for the schemas named.
  RecordingSource source(OtherNamespaceSchema);
  XMLReceiver ignored;
  XMLParser(ignored, &namespaceSchema, &source).Parse(ConstData(located + "<t:b>1</t:b></t:a>"));
  EXPECT_THROW(XMLParser(ignored, &namespaceSchema, &source)
                   .Parse(ConstData("<t:a xmlns:t=\"urn:u\" " + xsi + " xsi:schemaLocation=\"urn:u " + nsOther +
                                    "\"><t:c>x</t:c></t:a>")),
               XMLParsingError);
  XMLParser(ignored, nullptr, &source).Parse(ConstData(validByTheirs));
  EXPECT_EQ(source.asked, std::vector<std::string>{});
}

TEST_F(XMLParserTest, SchemaIncludesResolveOnlyThroughTheCallersSource) {
  const FileLocation schema = Write("including.xsd", IncludingSchema);
  Write("part.xsd", IncludedSchema);
  OpenedFiles opened(directory_.Path());
  ASSERT_TRUE(opened.Watching());
  XMLReceiver ignored;
  EXPECT_THROW(XMLParser(ignored, &schema), XMLParsingError);
  EXPECT_EQ(opened.Names(), std::set<std::string>{"including.xsd"});

  RecordingSource source(IncludedSchema);
  RecordingReceiver receiver;
  XMLParser parser(receiver, &schema, &source);
  EXPECT_EQ(source.asked, std::vector<std::string>{"|part.xsd"});
  parser.Parse(ConstData("<a><b>1</b></a>"));
  EXPECT_THROW(XMLParser(receiver, &schema, &source).Parse(ConstData("<a><b>x</b></a>")), XMLParsingError);
}

TEST_F(XMLParserTest, SchemaFilesThatCannotBeUsedFailTheConstruction) {
  XMLReceiver ignored;
  const FileLocation missing = directory_.Location("missing.xsd");
  EXPECT_THROW(XMLParser(ignored, &missing), FileNotFoundError);
  const FileLocation broken = Write("broken.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  EXPECT_THROW(XMLParser(ignored, &broken), XMLParsingError);
  const FileLocation wrongType = Write("wrong.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="a" type="NoSuchType"/></xs:schema>)");
  EXPECT_THROW(XMLParser(ignored, &wrongType), XMLParsingError);
}

TEST_F(XMLParserTest, NestingDeeperThanTheCapIsRefused) {
  const auto nested = [](std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "<e>";
    for (std::size_t i = 0; i < depth; ++i) text += "</e>";
    return text;
  };
  // A receiver that builds nothing: the parser itself enforces the cap.
  XMLReceiver ignored;
  XMLParser(ignored).Parse(ConstData(nested(MaxXMLNestingDepth)));
  EXPECT_THROW(XMLParser(ignored).Parse(ConstData(nested(MaxXMLNestingDepth + 1))), XMLNestingTooDeep);
  EXPECT_THROW(XMLParser(ignored).Parse(ConstData(nested(100000))), XMLNestingTooDeep);
  // Siblings do not add up to depth.
  std::string wide = "<a>";
  for (int i = 0; i < 2 * static_cast<int>(MaxXMLNestingDepth); ++i) wide += "<e><f/></e>";
  EXPECT_EQ(ParseXMLDocument(ConstData(wide + "</a>"))->GetChildren().size(), 2 * MaxXMLNestingDepth);
}

TEST_F(XMLParserTest, ATextWithoutElementsYieldsNoTree) {
  for (const char* text : {"", "   ", "<?xml version=\"1.0\"?>", "<!-- only a comment -->", "text"}) {
    SCOPED_TRACE(text);
    try {
      ParseXMLDocument(ConstData(text));
      ADD_FAILURE() << "accepted";
    } catch (const XMLParsingError&) {
    } catch (const FormatError&) {
    }
  }
}

TEST(XMLParserWithoutLibraryTest, RefusesToRunWhileTheLibraryIsStopped) {
  StopXMLLibrary();
  XMLReceiver ignored;
  EXPECT_THROW(XMLParser{ignored}, RequirementFailure);
}

}  // namespace
