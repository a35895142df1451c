// A test fixture that may set TZ and puts the process's zone back afterwards.
// UseZone changes only the environment: code that reads the zone per call must
// notice by itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

class TimeZoneOverride : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadZone_ = tz != nullptr;
    if (hadZone_) savedZone_ = tz;
  }
  void TearDown() override {
    if (hadZone_)
      setenv("TZ", savedZone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void UseZone(const std::string& zone) { setenv("TZ", zone.c_str(), 1); }

private:
  bool hadZone_ = false;
  std::string savedZone_;
};
