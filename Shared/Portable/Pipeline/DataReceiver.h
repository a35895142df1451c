// The push side of the byte pipeline. A stream is exactly one Start, any
// number of Receive and one End; chunk boundaries carry no meaning, so every
// stage must give the same result however the stream is split. A receiver may
// carry several streams in turn, each opened by Start.
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

#include <initializer_list>

class DataWriter {
public:
  // Pushes one chunk and returns the writer, so calls can be chained.
  virtual DataWriter& Write(ConstData range) = 0;

protected:
  ~DataWriter() = default;
};

class DataReceiver : public DataWriter {
public:
  DataWriter& Write(ConstData range) override;
  virtual ~DataReceiver() = default;

  // A new stream begins: reset per-stream state and forward Start.
  virtual void Start() = 0;
  // The next chunk; empty chunks may arrive and change nothing.
  virtual void Receive(ConstData range) = 0;
  // The stream is complete: flush, forward End, finish the target.
  virtual void End() = 0;

  // Start, Receive(range), End.
  static void ReceiveAll(DataReceiver& receiver, ConstData range);
  // Start, one Receive per range in order, End: a value sent in pieces
  // without joining them.
  static void ReceiveAllPieces(DataReceiver& receiver, std::initializer_list<ConstData> ranges);
};
