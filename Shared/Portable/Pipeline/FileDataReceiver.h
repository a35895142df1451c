// Passes a stream's bytes to a writer over a file that its owner has opened.
// Start and End do nothing: the owner opens and closes the file and must keep
// the writer alive while this receiver can be called.
#pragma once

#include "Shared/Portable/Pipeline/DataReceiver.h"

class FileDataReceiver : public DataReceiver {
public:
  explicit FileDataReceiver(DataWriter& writer) noexcept : writer_(&writer) {}

  void Start() override;
  void Receive(ConstData range) override;
  void End() override;

private:
  DataWriter* writer_;
};
