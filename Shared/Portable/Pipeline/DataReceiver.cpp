#include "Shared/Portable/Pipeline/DataReceiver.h"

DataWriter& DataReceiver::Write(ConstData range) {
  Receive(range);
  return *this;
}

void DataReceiver::ReceiveAll(DataReceiver& receiver, ConstData range) {
  receiver.Start();
  receiver.Receive(range);
  receiver.End();
}

void DataReceiver::ReceiveAllPieces(DataReceiver& receiver, std::initializer_list<ConstData> ranges) {
  receiver.Start();
  for (ConstData r : ranges) receiver.Receive(r);
  receiver.End();
}
