// Fans one stream out to N receivers: every Start, Receive and End goes to the
// targets in index order. An exception from a target stops the fan-out there,
// so the targets before it have already seen the call. Targets are not owned.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <array>
#include <cstddef>

template <std::size_t N>
class DataTee : public DataReceiver {
public:
  template <typename... Targets>
    requires(sizeof...(Targets) == N)
  explicit DataTee(Targets&... targets) noexcept : targets_{static_cast<DataReceiver*>(&targets)...} {}

  void Start() override {
    for (DataReceiver* target : targets_) target->Start();
  }
  void Receive(ConstData range) override {
    for (DataReceiver* target : targets_) target->Receive(range);
  }
  void End() override {
    for (DataReceiver* target : targets_) target->End();
  }

private:
  std::array<DataReceiver*, N> targets_;
};

class DataTee2 : public DataTee<2> {
public:
  DataTee2(DataReceiver& first, DataReceiver& second) noexcept : DataTee<2>(first, second) {}
};

class DataTee3 : public DataTee<3> {
public:
  DataTee3(DataReceiver& first, DataReceiver& second, DataReceiver& third) noexcept
      : DataTee<3>(first, second, third) {}
};
