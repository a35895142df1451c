// Receivers that gather one header value of a file list: CappedTextCollector
// keeps the first bytes up to its capacity and drops the rest without error;
// HeaderTextCollector resolves encoded words into UTF-8 text and reads the
// text outside them as ISO-8859-1. Each stores its result into the bound
// target at End, so bind the target before Start.
#pragma once

#include "Shared/Portable/MIME/HeaderTranscoder.h"
#include "Shared/Portable/MIME/TextHeaderDecoder.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <string>

class CappedTextCollector : public DataReceiver {
public:
  CappedTextCollector() noexcept = default;

  DataReceiver& Collect(std::string& target, std::size_t capacity) noexcept {
    target_ = &target;
    capacity_ = capacity;
    return *this;
  }

  void Start() override;
  void Receive(ConstData range) override;
  void End() override {}

private:
  std::string* target_ = nullptr;
  std::size_t capacity_ = 0;
};

class HeaderTextCollector : public DataReceiver {
public:
  HeaderTextCollector();
  HeaderTextCollector(const HeaderTextCollector&) = delete;
  HeaderTextCollector& operator=(const HeaderTextCollector&) = delete;

  DataReceiver& Collect(CopiedUString<UTF8>& target) noexcept {
    target_ = &target;
    return *this;
  }

  void Start() override { decoder_.Start(); }
  void Receive(ConstData range) override { decoder_.Receive(range); }
  void End() override;

private:
  CopiedUString<UTF8>* target_ = nullptr;
  HeaderTranscoder transcoder_;
  TextHeaderDecoder decoder_;
};
