#include "RootServer/RegisterRelayPlugIns.h"

#include "RootServer/MastheadPlugin.h"
#include "tests/RootServer/PlugInRegistrationTest.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using RegisterRelayPlugInsTest = PlugInRegistrationTest;

TEST_F(RegisterRelayPlugInsTest, RegistersTheSharedPlugInsThatExistAndNoStandIns) {
  RegisterRelayPlugIns(registry_, gatherState_);

  HTTPPlugIn* const masthead = registry_.Find(UTF8Ref("masthead"));
  EXPECT_NE(dynamic_cast<MastheadPlugin*>(masthead), nullptr);
  EXPECT_EQ(registry_.Find(UTF8Ref("masthead/masthead.aqdm")), masthead);
  for (const char* path : {"ClientRegister", "ORVGatherMirror", "PostResults", "DownloadRequest", "ORVMirrorRequest",
                           "mailbox-request", "notify", "relay-status", "RelayDiagnostics", "ruzozed"})
    EXPECT_EQ(registry_.Find(UTF8Ref(std::string_view(path))), nullptr) << path;
}

}  // namespace
