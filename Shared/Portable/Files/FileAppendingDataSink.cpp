#include "Shared/Portable/Files/FileAppendingDataSink.h"

FileAppendingDataSink::~FileAppendingDataSink() {
  try {
    RollBack();
  } catch (...) {
    // The file stays as the failure left it.
  }
}

void FileAppendingDataSink::RollBack() {
  if (!file_.IsOpen()) return;
  writer_.reset();
  try {
    file_.SetSize(startSize_);
  } catch (...) {
    try {
      file_.Close();
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
  file_.Close();
}

void FileAppendingDataSink::Open(const FileLocation& target, unsigned mode) {
  RollBack();
  target_ = target;
  mode_ = mode;
}

void FileAppendingDataSink::Start() {
  RollBack();
  file_.OpenAlways(target_, mode_);
  startSize_ = file_.Size();
  writer_.emplace(file_, startSize_);
}

void FileAppendingDataSink::Receive(ConstData range) { writer_->Write(range); }

void FileAppendingDataSink::End() {
  writer_.reset();
  file_.Close();
}
