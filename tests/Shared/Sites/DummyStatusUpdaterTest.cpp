#include "Shared/Sites/DummyStatusUpdater.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

UTF8Ref U(std::string_view text) { return UTF8Ref(text); }

TEST(DummyStatusUpdaterTest, KeepsOnlyTheFirstError) {
  DummyStatusUpdater status;
  status.Log(U("copying files"));
  EXPECT_FALSE(status.HasError());
  status.Log(U("ERROR"));
  EXPECT_FALSE(status.HasError());
  status.Log(U("ERROR: disk full"));
  status.Log(U("ERROR: second failure"));
  EXPECT_TRUE(status.HasError());
  EXPECT_EQ(status.GetErrorText().View(), " disk full");
}

TEST(DummyStatusUpdaterTest, ResetClearsFlagsAndTexts) {
  DummyStatusUpdater status;
  status.SetStatus(U("halfway"));
  status.Log(U("ERROR:x"));
  status.Stop();
  EXPECT_EQ(status.GetStatusText().View(), "halfway");
  EXPECT_TRUE(status.IsStopped());
  EXPECT_FALSE(status.IsCancelled());
  status.Reset();
  EXPECT_FALSE(status.IsStopped());
  EXPECT_FALSE(status.HasError());
  EXPECT_EQ(status.GetErrorText().View(), "");
  EXPECT_EQ(status.GetStatusText().View(), "");
  status.Log(U("ERROR:again"));
  EXPECT_EQ(status.GetErrorText().View(), "again");
}

}  // namespace
