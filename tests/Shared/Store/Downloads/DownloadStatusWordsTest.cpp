#include "Shared/Store/Downloads/DownloadStatusWords.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Text/UStringReceiver.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::string Written(const std::function<void(XMLWriter&)>& write) {
  AutoUString<UTF8> text;
  UStringReceiver<AutoUString<UTF8>> receiver(text);
  XMLWriter writer(receiver, XMLLayout::Compact);
  writer.StartElement("S");
  write(writer);
  writer.Finish(true);
  return text.ToStdString();
}

TEST(DownloadStatusWords, WordsOfEachTable) {
  const char* states[] = {"NEW", "REQUEST_SUBMITTED", "DOWNLOADING", "COMPLETED", "FAILED", "QUEUED", "SUSPENDED"};
  for (std::int32_t value = 0; value < 7; ++value) {
    const auto state = static_cast<DownloadStateValue>(value);
    EXPECT_EQ(DownloadStateStatusText(state), states[value]);
    EXPECT_EQ(Written([&](XMLWriter& w) { WriteDownloadStateStatus(w, state); }),
              std::string("<S>") + states[value] + "</S>");
  }
  const char* mirror[] = {"Failed", "Ready", "InProgress", "Pending"};
  for (std::int32_t value = 0; value < 4; ++value)
    EXPECT_EQ(Written([&](XMLWriter& w) {
                WriteDownloadMirrorActionStatus(w, static_cast<DownloadMirrorActionStatus>(value));
              }),
              std::string("<S>") + mirror[value] + "</S>");
  const char* errors[] = {"DownloadWhitelistFailure", "RemovedFromCache", "Generic"};
  for (std::int32_t value = 0; value < 3; ++value)
    EXPECT_EQ(Written([&](XMLWriter& w) { WriteDownloadError(w, static_cast<DownloadError::Type>(value)); }),
              std::string("<S>") + errors[value] + "</S>");
}

TEST(DownloadStatusWords, ValuesOutsideTheTables) {
  for (const std::int32_t value : {-1, 7}) {
    EXPECT_THROW(DownloadStateStatusText(static_cast<DownloadStateValue>(value)), InvalidDownloadStateStatus);
    EXPECT_THROW(Written([&](XMLWriter& w) { WriteDownloadStateStatus(w, static_cast<DownloadStateValue>(value)); }),
                 InvalidDownloadStateStatus);
  }
  EXPECT_THROW(Written([](XMLWriter& w) { WriteDownloadMirrorActionStatus(w, static_cast<DownloadMirrorActionStatus>(4)); }),
               RequirementFailure);
  EXPECT_THROW(Written([](XMLWriter& w) { WriteDownloadError(w, static_cast<DownloadError::Type>(3)); }),
               RequirementFailure);
}

}  // namespace
