#include "Shared/Portable/Files/FilePumps.h"

#include "Shared/Portable/Files/FileReadingLoop.h"
#include "Shared/Portable/Files/FileReadingPath.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

namespace {

void Pump(WindowsPlatform::FileReadingPath& path, DataReceiver& receiver, std::uint64_t from, std::uint64_t to,
          FilePumpObserver* observer) {
  receiver.Start();
  std::uint8_t buffer[4096];
  for (FileReadingLoop loop(MutableData(buffer, sizeof buffer), path, from, to); loop.HasChunk(); loop.Next()) {
    receiver.Receive(loop.Chunk());
    if (observer != nullptr) observer->ChunkSent();
  }
  receiver.End();
}

}  // namespace

void SendFileRangeToReceiver(const FileLocation& location, DataReceiver& receiver, std::uint64_t from,
                             std::uint64_t to, FilePumpObserver* observer) {
  WindowsPlatform::FileReadingPath path(location);
  Pump(path, receiver, from, to, observer);
  path.Close();
}

void SendFileToReceiver(const FileLocation& location, DataReceiver& receiver, std::uint64_t offset,
                        FilePumpObserver* observer) {
  WindowsPlatform::FileReadingPath path(location);
  Pump(path, receiver, offset, path.Size(), observer);
  path.Close();
}

void SendFileToLineReceiver(const FileLocation& location, LineReceiver& receiver, std::uint64_t offset) {
  LineMaker lines(receiver);
  SendFileToReceiver(location, lines, offset);
}

void ReadMessageFile(const FileLocation& location, MessageReceiver& receiver, std::uint64_t offset) {
  MessageMaker message(receiver);
  SendFileToLineReceiver(location, message, offset);
}
