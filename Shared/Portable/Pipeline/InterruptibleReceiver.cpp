#include "Shared/Portable/Pipeline/InterruptibleReceiver.h"

#include "Shared/Portable/Pipeline/Interruptor.h"

void DataInterruptor::Start() {
  interruptor_->CheckInterrupt();
  target_->Start();
}

void DataInterruptor::Receive(ConstData range) {
  interruptor_->CheckInterrupt();
  target_->Receive(range);
}

void DataInterruptor::End() {
  interruptor_->CheckInterrupt();
  target_->End();
}

void InterruptibleReceiver::End() {
  DataInterruptor::End();
  SetTarget(nullptr);
  SetInterruptor(nullptr);
}
