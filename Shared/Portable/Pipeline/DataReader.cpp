#include "Shared/Portable/Pipeline/DataReader.h"

#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"

#include <cstdint>

void DataReader::Read(MutableData range) {
  while (HasMoreData()) {
    if (range.Empty()) return;
    ReadSome(range);
  }
  if (!range.Empty()) throw NoMoreData();
}

void DataReader::CopyTo(DataReader& reader, DataReceiver& receiver) {
  receiver.Start();
  std::uint8_t buffer[4096];
  while (reader.HasMoreData()) {
    MutableData free(buffer, sizeof buffer);
    reader.ReadSome(free);
    receiver.Receive(ConstData(buffer, free.begin));
  }
  receiver.End();
}
