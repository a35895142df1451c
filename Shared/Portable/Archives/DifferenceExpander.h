// Applies difference commands to an old file: new data and copied old bytes
// go to the output in order, skips move the old file's read position without
// reading. A copy beyond the old file's end raises NoMoreData; the output is
// then incomplete and must be discarded, as on any failure.
#pragma once

#include "Shared/Portable/Archives/DifferenceReceiver.h"
#include "Shared/Portable/Files/FileReader.h"

class DataReceiver;

class DifferenceExpander : public DifferenceReceiver {
public:
  // Neither the old file nor the output is owned; reading starts at the old
  // file's first byte.
  DifferenceExpander(WindowsPlatform::FileReadingPath& oldFile, DataReceiver& output);

  void Start() override;
  void ReceiveData(ConstData range) override;
  void Skip(std::uint32_t count) override;
  void Copy(std::uint32_t count) override;
  void End() override;

private:
  WindowsPlatform::FileReadingPath* oldFile_;
  FileReader old_;
  DataReceiver* output_;
};
