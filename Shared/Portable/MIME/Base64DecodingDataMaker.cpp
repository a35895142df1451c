#include "Shared/Portable/MIME/Base64DecodingDataMaker.h"

#include "Shared/Portable/Pipeline/DataReceiver.h"

void Base64DecodingDataMaker::Start(std::uint64_t offset) {
  (void)offset;
  decoder_ = Base64Decoder();
  target_->Start();
}

void Base64DecodingDataMaker::ReceiveText(ConstData text) {
  std::uint8_t chunk[ChunkCapacity];
  while (!text.Empty()) {
    MutableData room(chunk, ChunkCapacity);
    decoder_.Filter(text, room);
    if (room.begin != chunk) target_->Receive(ConstData(chunk, room.begin));
  }
}

void Base64DecodingDataMaker::EndLine(LineBreakOffsets lineBreak) { (void)lineBreak; }

void Base64DecodingDataMaker::End(std::uint64_t offset) {
  (void)offset;
  target_->End();
}
