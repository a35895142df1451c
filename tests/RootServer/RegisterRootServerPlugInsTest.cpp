#include "RootServer/RegisterRootServerPlugIns.h"

#include "RootServer/MastheadPlugin.h"
#include "RootServer/XMLSchemaPlugin.h"
#include "tests/RootServer/PlugInRegistrationTest.h"

#include <gtest/gtest.h>

namespace {

using RegisterRootServerPlugInsTest = PlugInRegistrationTest;

TEST_F(RegisterRootServerPlugInsTest, RegistersTheRootServersOwnPlugInsAndThenTheSharedOnes) {
  RegisterRootServerPlugIns(registry_, gatherState_);

  EXPECT_NE(dynamic_cast<XMLSchemaPlugin*>(registry_.Find(UTF8Ref("XMLSchema/ORV.xsd"))), nullptr);
  EXPECT_NE(dynamic_cast<MastheadPlugin*>(registry_.Find(UTF8Ref("masthead"))), nullptr);
}

}  // namespace
