#include "RootServer/XMLSchemaPlugin.h"

#include "Shared/Portable/Settings/ConfigurationString.h"
#include "tests/RootServer/PlugInTestServer.h"
#include "tests/Shared/Portable/Settings/TemporaryHive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string ORVSchema = "<xs:schema id=\"ORV\"/>";
const std::string VAZAVOSchema = "<xs:schema id=\"VAZAVO\"/>";

class XMLSchemaPluginTest : public TemporaryHive {
protected:
  void SetUp() override {
    std::filesystem::create_directories(directory_.Join("server/Reference"));
    Write("ORV.xsd", ORVSchema);
    Write("VAZAVO.xsd", VAZAVOSchema);
  }
  static void ConfigureServerFolder(const std::string& folder) {
    ConfigurationString(ConfigurationScope::CompanyKey, UTF8Ref("Hestral Server"), UTF8Ref(""),
                        UTF8Ref("HestralServerFolder"), UTF8Ref())
        .Write(UTF8Ref(folder));
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(directory_.Join("server/Reference/" + name), std::ios::binary | std::ios::trunc) << text;
  }

  PlugInTestServer server_{std::make_unique<XMLSchemaPlugin>()};
};

TEST_F(XMLSchemaPluginTest, ServesEachSchemaUnderItsNameAloneAndAnswersEverythingElse404) {
  ConfigureServerFolder(directory_.Join("server"));
  const struct {
    const char* target;
    int status;
    const std::string& body;
  } cases[] = {
      {"/XMLSchema/ORV.xsd", 200, ORVSchema},
      {"/XMLSchema/VAZAVO.xsd", 200, VAZAVOSchema},
      {"/XMLSchema/vazavo.xsd", 200, VAZAVOSchema},
      {"/xmlschema/orv.XSD?version=2", 200, ORVSchema},
      {"/XMLSchema/ORV%2Exsd", 200, ORVSchema},
      {"/XMLSchema/ORV.xsd/", 404, ""},
      {"/XMLSchema/ORV.xsd/x", 404, ""},
      {"/XMLSchema/other.xsd", 404, ""},
      {"/XMLSchema/", 404, ""},
      {"/XMLSchema", 404, ""},
      {"/XMLSchema?ORV.xsd", 404, ""},
      {"/XMLSchema/ORV", 404, ""},
      {"/XMLSchema/ORV.xsd%00", 404, ""},
  };
  for (const auto& c : cases) {
    const TestHTTPResponse response = server_.Get(c.target);
    EXPECT_EQ(response.status, c.status) << c.target;
    if (c.status == 200) {
      EXPECT_EQ(response.body, c.body) << c.target;
      EXPECT_NE(response.head.find("Content-Length: " + std::to_string(c.body.size()) + "\r\n"), std::string::npos);
      EXPECT_EQ(response.head.find("Content-Type"), std::string::npos) << response.head;
    } else {
      EXPECT_NE(response.head.find("text/html"), std::string::npos) << c.target << response.head;
    }
  }
}

TEST_F(XMLSchemaPluginTest, AMissingFileIs404AndAMissingServerFolderFailsOnlyForKnownNames) {
  // Unknown names are refused before the folder is looked up.
  EXPECT_EQ(server_.Get("/XMLSchema/other.xsd").status, 404);
  // The missing setting escapes the plug-in: no answer, the connection closes.
  EXPECT_EQ(server_.Get("/XMLSchema/ORV.xsd").status, 0);

  ConfigureServerFolder(directory_.Join("server"));
  std::filesystem::remove(directory_.Join("server/Reference/VAZAVO.xsd"));
  EXPECT_EQ(server_.Get("/XMLSchema/VAZAVO.xsd").status, 404);
  EXPECT_EQ(server_.Get("/XMLSchema/ORV.xsd").status, 200);
}

}  // namespace
