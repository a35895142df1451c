#include "Shared/Sites/Digests/RemedoMIMEDigestReceiver.h"

#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Logging/LogWriterRegistration.h"
#include "Shared/Portable/Logging/LoggingThreadScope.h"
#include "Shared/Portable/MIME/MessagePartMaker.h"
#include "Shared/Portable/Platform/Event.h"
#include "tests/Shared/Portable/Files/TemporaryDirectory.h"
#include "tests/Shared/Portable/Logging/RecordingLogWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// "name[index]" to value, for every field of every item read.
using FieldTable = std::map<std::string, std::string>;

// Keeps the fields of each item as they are handed on, by item ID.
class RecordingReceiver : public RemedoMIMEDigestReceiver {
public:
  RecordingReceiver(const bool* stop, const FileLocation& directory, RemedoMap& items)
      : RemedoMIMEDigestReceiver(UTF8Ref("Questions.qdx"), UTF8Ref("Test Site"), 7, stop, directory, nullptr, items) {}

  std::map<std::uint32_t, FieldTable> fields;

protected:
  void StoreItem() override {
    FieldTable& table = fields[object_.ID];
    for (const ContentField& field : object_.Fields)
      table[field.Name.ToStdString() + "[" + std::to_string(field.Number) + "]"] = field.Contents.ToStdString();
    RemedoMIMEDigestReceiver::StoreItem();
  }
};

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string Description =
    "<!-- StartORVRemedoMessage -->Fix it<!-- EndORVRemedoMessage -->"
    "<!-- StartORVRemedoPrelink -->Click <!-- EndORVRemedoPrelink --><A href=\"cid:Action1\">"
    "<!-- StartORVRemedoLink -->here<!-- EndORVRemedoLink --></A>"
    "<!-- StartORVRemedoPostlink -->.<!-- EndORVRemedoPostlink -->"
    "<!-- StartORVRemedoPrelink -->Or <!-- EndORVRemedoPrelink --><A href=\"http://example.test/info\">"
    "<!-- StartORVRemedoLink -->read<!-- EndORVRemedoLink --></A>"
    "<!-- StartORVRemedoPostlink -->!<!-- EndORVRemedoPostlink -->";

// Two nested digests; inside the inner one an item with actions and two
// items without; after it, in the outer digest, one more item.
std::string NestedDigests(const std::string& innerChildPeriod) {
  return Lines({"Content-Type: multipart/digest; boundary=\"outer\"",
                "X-Relevant-When: outer 1",
                "X-Relevant-When: outer 2",
                "X-Relevance-Child-Evaluation-Period: 01:00:00",
                "",
                "--outer",
                "",
                "Content-Type: multipart/digest; boundary=\"inner\"",
                "X-Relevant-When: inner 1",
                "X-Relevant-When: inner 2",
                "X-Relevance-Child-Evaluation-Period: " + innerChildPeriod,
                "",
                "--inner",
                "",
                "Subject: First",
                "Subject: Related",
                "X-Remedo-ID: 1 2",
                "X-Remedo-Type: Task",
                "X-Relevant-When: own 1",
                "X-Relevant-When: own 2",
                "Character-Set: ignored",
                "X-Custom-Header: kept",
                "Content-Type: multipart/related; boundary=\"rel\"",
                "",
                "--rel",
                "Content-Type: text/html; charset=us-ascii",
                "",
                Description,
                "--rel",
                "Content-Type: application/x-Remedo-Windows-Shell",
                "Content-ID: Action1",
                "",
                "line one",
                "line two",
                "--rel",
                "Content-Type: application/x-Remedo-Windows-Shell",
                "Content-ID: Action2",
                "",
                "second",
                "--rel--",
                "",
                "--inner",
                "",
                "Subject: Plain",
                "X-Remedo-ID: 3",
                "X-Relevance-Evaluation-Period: 00:05:00",
                "Content-Type: text/plain; charset=us-ascii",
                "",
                "caf\xE9 body",
                "--inner",
                "",
                "Subject: Bad",
                "X-Remedo-ID: 4x",
                "",
                "skipped",
                "--inner",
                "",
                "Subject: Unknown kind",
                "X-Remedo-ID: 5",
                "X-Remedo-Type: Gadget",
                "",
                "skipped",
                "--inner--",
                "",
                "--outer",
                "",
                "Subject: Outer item",
                "X-Remedo-ID: 6",
                "",
                "body",
                "--outer--"});
}

class RemedoMIMEDigestReceiverTest : public ::testing::Test {
protected:
  RecordingReceiver& Read(const std::string& text) {
    std::ofstream(directory_.Join("Questions.qdx"), std::ios::binary) << text;
    receiver_ = std::make_unique<RecordingReceiver>(&stop_, directory_.Location(), items_);
    MessagePartMaker maker;
    maker.SetTarget(*receiver_);
    ReadMessageFile(directory_.Location("Questions.qdx"), maker);
    return *receiver_;
  }

  TemporaryDirectory directory_;
  bool stop_ = false;
  RemedoMap items_;
  std::unique_ptr<RecordingReceiver> receiver_;
};

TEST_F(RemedoMIMEDigestReceiverTest, ItemsTakeTheirFieldsAndTheContextOfTheirDigests) {
  auto* writer = new RecordingLogWriter({"critical", "debug"});
  const LoggingThreadScope loggingThread;
  const LogWriterRegistration registration{std::unique_ptr<LogWriter>(writer)};
  const RecordingReceiver& r = Read(NestedDigests("not an interval"));

  ASSERT_EQ(r.fields.size(), 3u);
  const FieldTable& related = r.fields.at(12);
  const FieldTable expected = {
      {"Name[0]", "Related"},
      {"Remedo Type[0]", "Task"},
      {"Relevance[1]", "own 1"},
      {"Relevance[2]", "own 2"},
      {"MIME_character-set[1]", "ignored"},
      {"MIME_x-custom-header[1]", "kept"},
      {"Message[0]", "Fix it"},
      {"ActionDescriptionPrelink[1]", "Click "},
      {"ActionDescriptionLink[1]", "here"},
      {"ActionDescriptionPostlink[1]", "."},
      {"ActionDescriptionContentID[1]", "Action1"},
      {"ActionDescriptionPrelink[2]", "Or "},
      {"ActionDescriptionLink[2]", "read"},
      {"ActionDescriptionPostlink[2]", "!"},
      {"ActionDescriptionContentID[2]", "Link2"},
      {"content-id[1]", "Link2"},
      {"ActionType[1]", "text/x-uri"},
      {"ActionScript[1]", "http://example.test/info"},
      {"content-id[2]", "Action1"},
      {"ActionType[2]", "application/x-Remedo-Windows-Shell"},
      {"ActionScript[2]", "line one\nline two"},
      {"content-id[3]", "Action2"},
      {"ActionType[3]", "application/x-Remedo-Windows-Shell"},
      {"ActionScript[3]", "second"},
      {"Digest File Name[0]", "Questions.qdx"},
      {"Parent Relevance[1]", "outer 1"},
      {"Parent Relevance[2]", "outer 2"},
      {"Parent Relevance[3]", "inner 1"},
      {"Parent Relevance[4]", "inner 2"},
      // The inner digest's period does not parse, so the outer one's applies.
      {"Delay[0]", "01:00:00"},
  };
  EXPECT_EQ(related, expected);

  const FieldTable& plain = r.fields.at(3);
  EXPECT_EQ(plain.at("Body[0]"), "caf\xC3\xA9 body");
  EXPECT_EQ(plain.at("Delay[0]"), "00:05:00");
  EXPECT_EQ(plain.count("Message[0]"), 0u);
  const FieldTable& outer = r.fields.at(6);
  EXPECT_EQ(outer.at("Parent Relevance[2]"), "outer 2");
  EXPECT_EQ(outer.count("Parent Relevance[3]"), 0u);

  ASSERT_EQ(items_.size(), 3u);
  EXPECT_EQ(items_.at(12).GetContentType(), ContentType::Task);
  EXPECT_EQ(items_.at(12).GetDigestFileName().ToStdString(), "Questions.qdx");

  const std::vector<std::string> lines = writer->Formatted();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Remedo ID is invalid! Skipping Remedo Bad"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Remedo #5 has an unknown x-remedo-type.  Skipping..."), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Importing Remedo #12"), lines.end());
}

TEST_F(RemedoMIMEDigestReceiverTest, TheInnermostValidChildPeriodGivesTheDelay) {
  EXPECT_EQ(Read(NestedDigests("00:00:30")).fields.at(12).at("Delay[0]"), "00:00:30");
}

TEST_F(RemedoMIMEDigestReceiverTest, APlainItemCompletesAtTheEndOfItsMessage) {
  const RecordingReceiver& r = Read(Lines({"Subject: Alone", "X-Remedo-ID: 9", "X-Relevant-When: true",
                                           "X-Remedo-Field: a", "X-Remedo-Field: b", "", "text"}));
  ASSERT_EQ(r.fields.size(), 1u);
  const FieldTable& item = r.fields.at(9);
  EXPECT_EQ(item.at("RemedoField[1]"), "a");
  EXPECT_EQ(item.at("RemedoField[2]"), "b");
  EXPECT_EQ(item.count("Parent Relevance[1]"), 0u);
}

TEST_F(RemedoMIMEDigestReceiverTest, NothingIsTakenWhileStopped) {
  stop_ = true;
  EXPECT_TRUE(Read(NestedDigests("00:00:30")).fields.empty());
  EXPECT_TRUE(items_.empty());
}

class ImportSiteContentTypesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Write("Questions.qdx", NestedDigests("00:00:30"));
    Write("More.QDX", Lines({"Subject: Baseline", "X-Remedo-ID: 20", "X-Remedo-Type: baseline", "", "b"}));
    Write("Notes.txt", Lines({"Subject: Not content", "X-Remedo-ID: 30", "", "b"}));
    std::filesystem::create_directory(directory_.Join("Sub.qdx"));
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(directory_.Join(name), std::ios::binary) << text;
  }

  TemporaryDirectory directory_;
  Event cancel_;
  ContentKindMap kinds_;
};

TEST_F(ImportSiteContentTypesTest, KindsOfEveryContentFileAreRecorded) {
  ImportSiteContentTypes(directory_.Location(), UTF8Ref("Test Site"), 7, cancel_, nullptr, kinds_);
  const ContentKindMap expected = {
      {{7, 3}, {7, 0}},
      {{7, 6}, {7, 0}},
      {{7, 12}, {7, 1}},
      {{7, 20}, {7, 2}},
  };
  EXPECT_EQ(kinds_, expected);
}

TEST_F(ImportSiteContentTypesTest, ACancelledGatherStops) {
  cancel_.Set();
  EXPECT_THROW(ImportSiteContentTypes(directory_.Location(), UTF8Ref("Test Site"), 7, cancel_, nullptr, kinds_),
               GatherCancelled);
  EXPECT_TRUE(kinds_.empty());

  // Set while a file is read: the item that finds it set is not recorded.
  Event late;
  RemedoMap items;
  const bool stop = false;
  ContentTypesRemedoMIMEDigestReceiver receiver(UTF8Ref("Questions.qdx"), UTF8Ref("Test Site"), 7, &stop, late,
                                                directory_.Location(), nullptr, items, kinds_);
  MessagePartMaker maker;
  maker.SetTarget(receiver);
  late.Set();
  EXPECT_THROW(ReadMessageFile(directory_.Location("Questions.qdx"), maker), GatherCancelled);
  EXPECT_TRUE(kinds_.empty());
}

}  // namespace
