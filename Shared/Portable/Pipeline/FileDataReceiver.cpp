#include "Shared/Portable/Pipeline/FileDataReceiver.h"

void FileDataReceiver::Start() {}

void FileDataReceiver::Receive(ConstData range) { writer_->Write(range); }

void FileDataReceiver::End() {}
