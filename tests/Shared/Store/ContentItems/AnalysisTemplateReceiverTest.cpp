#include "Shared/Store/ContentItems/AnalysisTemplateReceiver.h"

#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines joined with CR LF.
std::string Document(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<AnalysisProperty> Read(const std::string& text) {
  std::vector<AnalysisProperty> properties;
  AnalysisTemplateReceiver receiver;
  receiver.SetTargetList(properties);
  MessageMaker message(receiver);
  LineMaker lines(message);
  DataReceiver::ReceiveAll(lines, ConstData(std::string_view(text)));
  return properties;
}

std::vector<std::string> PropertyPart(const std::string& headers, const std::vector<std::string>& body) {
  std::vector<std::string> lines = {"--B", "Content-Type: application/x-orvane-itclient-property"};
  if (!headers.empty()) lines.push_back(headers);
  lines.push_back("");
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

std::string Template(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> lines = {"Content-Type: multipart/related; boundary=\"B\"", ""};
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  lines.push_back("--B--");
  return Document(lines);
}

TEST(AnalysisTemplateReceiver, AppendsOnePropertyPerPartWithAnID) {
  const std::vector<AnalysisProperty> properties = Read(Template({
      {"--B", "Content-Type: text/plain", "", "an introduction"},
      PropertyPart("Subject: Free space\r\nX-Property-ID: 3\r\nX-Relevance-Evaluation-Period: 01:00:00\r\n"
                   "X-Keep-Statistics: TRUE",
                   {"free space", "of drive", "\"c:\""}),
      PropertyPart("Subject: No ID", {"ignored"}),
      PropertyPart("Subject: OS\r\nX-Property-ID: 7\r\nX-Keep-Statistics: yes", {"name of operating system"}),
  }));
  ASSERT_EQ(properties.size(), 2u);
  EXPECT_EQ(properties[0].ID, 3u);
  EXPECT_EQ(properties[0].Name.View(), "Free space");
  EXPECT_EQ(properties[0].Relevance.View(), "free space of drive \"c:\"");
  EXPECT_EQ(properties[0].EvaluationPeriod, std::optional<std::int64_t>(3600000000));
  EXPECT_TRUE(properties[0].KeepStatistics);
  EXPECT_EQ(properties[1].ID, 7u);
  EXPECT_EQ(properties[1].Relevance.View(), "name of operating system");
  EXPECT_FALSE(properties[1].EvaluationPeriod);
  EXPECT_FALSE(properties[1].KeepStatistics);
}

TEST(AnalysisTemplateReceiver, OtherDocumentsAddNothingAndBadIDsFail) {
  EXPECT_TRUE(Read(Document({"Content-Type: multipart/mixed; boundary=\"B\"", "", "--B",
                             "Content-Type: application/x-orvane-itclient-property", "X-Property-ID: 1", "", "true",
                             "--B--"}))
                  .empty());
  EXPECT_TRUE(Read(Document({"Subject: plain", "", "text"})).empty());
  EXPECT_THROW(Read(Template({PropertyPart("X-Property-ID: one", {"true"})})), NotANumeral);
  EXPECT_THROW(Read(Template({PropertyPart("X-Property-ID: 4294967296", {"true"})})), NumeralTooLarge);
}

}  // namespace
