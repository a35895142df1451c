#include "Shared/Portable/Files/RetryFileOperation.h"

#include "Shared/Portable/Files/FileIOError.h"
#include "Shared/Portable/Files/FileLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> sleeps;

void RecordSleep(std::uint32_t milliseconds) { sleeps.push_back(milliseconds); }

struct Report {
  std::string kind;
  std::string operation;
  bool hasSecond;
  unsigned attempts;
};

class RecordingLog : public FileRetryLog {
public:
  void RetrySucceeded(UTF8Ref operation, const FileLocation&, const FileLocation* second, unsigned attempts) override {
    reports.push_back({"succeeded", operation.ToStdString(), second != nullptr, attempts});
  }
  void RetryGaveUp(UTF8Ref operation, const FileLocation&, const FileLocation* second, unsigned attempts) override {
    reports.push_back({"gave up", operation.ToStdString(), second != nullptr, attempts});
  }
  std::vector<Report> reports;
};

class RetryFileOperationTest : public ::testing::Test {
protected:
  void SetUp() override { sleeps.clear(); }

  FileRetryPolicy Recording(FileRetryPolicy policy) {
    policy.sleep = RecordSleep;
    return policy;
  }

  FileLocation first_{UTF8Ref("/a")};
  FileLocation second_{UTF8Ref("/b")};
  RecordingLog log_;
};

TEST_F(RetryFileOperationTest, GivesUpAfterNineTriesSleepingFrom40MsDoubling) {
  int calls = 0;
  try {
    RetryFileOperation([&] { ++calls; throw FileMoveError(first_, second_, 16); }, UTF8Ref("ForceMoveFile"), first_,
                       &second_, log_, Recording(FileRetryPolicy::Standard()));
    ADD_FAILURE() << "no failure came out";
  } catch (const FileMoveError& e) {
    EXPECT_EQ(e.Code(), 16u);  // the last failure, unchanged
  }
  EXPECT_EQ(calls, 9);
  EXPECT_EQ(sleeps, (std::vector<std::uint32_t>{40, 80, 160, 320, 640, 1280, 2560, 5120}));
  ASSERT_EQ(log_.reports.size(), 1u);
  EXPECT_EQ(log_.reports[0].kind, "gave up");
  EXPECT_EQ(log_.reports[0].operation, "ForceMoveFile");
  EXPECT_TRUE(log_.reports[0].hasSecond);
  EXPECT_EQ(log_.reports[0].attempts, 9u);
}

TEST_F(RetryFileOperationTest, ASuccessAfterFailuresReportsTheAttempts) {
  int calls = 0;
  RetryFileOperation([&] { if (++calls < 3) throw FileIOError(first_, 13); }, UTF8Ref("DeleteFile"), first_, nullptr,
                     log_, Recording(FileRetryPolicy::Standard()));
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(log_.reports.size(), 1u);
  EXPECT_EQ(log_.reports[0].kind, "succeeded");
  EXPECT_FALSE(log_.reports[0].hasSecond);
  EXPECT_EQ(log_.reports[0].attempts, 3u);

  log_.reports.clear();
  RetryFileOperation([] {}, UTF8Ref("DeleteFile"), first_, nullptr, log_, Recording(FileRetryPolicy::Standard()));
  EXPECT_TRUE(log_.reports.empty());  // a first-time success is not reported
}

TEST_F(RetryFileOperationTest, AnEmptyLocationIsNeverRetriedExceptByTheFlushPolicy) {
  int calls = 0;
  EXPECT_THROW(RetryFileOperation([&] { ++calls; throw EmptyFileLocationError(); }, UTF8Ref("x"), first_, nullptr,
                                  log_, Recording(FileRetryPolicy::Standard())),
               EmptyFileLocationError);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log_.reports.empty());

  calls = 0;
  EXPECT_THROW(RetryFileOperation([&] { ++calls; throw EmptyFileLocationError(); }, UTF8Ref("x"), first_, nullptr,
                                  log_, Recording(FileRetryPolicy::Flush())),
               EmptyFileLocationError);
  EXPECT_EQ(calls, 8);
  EXPECT_EQ(sleeps, (std::vector<std::uint32_t>{16, 32, 64, 128, 256, 512, 1024}));
}

TEST_F(RetryFileOperationTest, TheNamedFormsRunTheirOperation) {
  // A missing item: ForceNonexistence succeeds at once, ForceDeleteFile fails
  // only after its tries (sleeps not recorded here, so only quick checks).
  const FileLocation missing(UTF8Ref("/nonexistent-dir-for-retry-test/item"));
  EXPECT_NO_THROW(ForceNonexistence(missing, log_));
  EXPECT_TRUE(log_.reports.empty());
  EXPECT_THROW(ForceDeleteFile(FileLocation(), log_), EmptyFileLocationError);
}

}  // namespace
