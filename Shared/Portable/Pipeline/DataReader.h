// The pull side of the byte pipeline. ReadSome may deliver fewer bytes than
// asked, and none only at the end of the data; Read fills the whole range or
// raises NoMoreData (bytes read before that stay in the destination).
#pragma once

#include "Shared/Portable/Pipeline/ConstData.h"

class DataReceiver;

class DataReader {
public:
  virtual ~DataReader() = default;

  // Reading starts again at the first byte.
  virtual void Rewind() = 0;
  // A reader overrides AtEnd or HasMoreData, each defaulting to the other's negation.
  virtual bool AtEnd() { return !HasMoreData(); }
  virtual bool HasMoreData() { return !AtEnd(); }
  // Fills the whole range or raises NoMoreData; an empty range never raises.
  virtual void Read(MutableData range);
  // Reads what is available into the range and advances its begin.
  virtual void ReadSome(MutableData& range) = 0;

  // Pumps all remaining data into the receiver: Start, Receive per chunk, End.
  // No End is sent after an exception from either side.
  static void CopyTo(DataReader& reader, DataReceiver& receiver);
};
