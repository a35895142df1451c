// Appends every byte of a stream to a text the caller owns, keeping what the
// text held before (a header value added to a head being rebuilt).
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <string>

class HeadTextAppender : public DataReceiver {
public:
  explicit HeadTextAppender(std::string& target) noexcept : target_(target) {}

  void Start() override {}
  void Receive(ConstData range) override { target_.append(range.View()); }
  void End() override {}

private:
  std::string& target_;
};
