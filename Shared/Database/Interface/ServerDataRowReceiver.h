// The server data row stream: each row is the byte 0x01 and the row's fields
// (WriteServerDataRow of its type), and 0x00 follows the last row. Rows go
// out as they arrive; nothing is held. The sink is set when the response has
// started: Row and EndRows must not come before.
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

// Row types whose values may not fit their encoding overload this to refuse
// a row before its marker is written, so a refused row leaves no trace.
template <class T>
void CheckServerDataRow(const T&) {}

template <class T>
class ServerDataRowReceiver : public RowReceiver<T> {
public:
  explicit ServerDataRowReceiver(DataWriter* sink = nullptr) noexcept : sink_(sink) {}

  void SetSink(DataWriter* sink) noexcept { sink_ = sink; }

  void Row(const T& row) override {
    CheckServerDataRow(row);
    WriteBool(*sink_, true);
    WriteServerDataRow(*sink_, row);
  }
  void EndRows() override { WriteBool(*sink_, false); }

private:
  DataWriter* sink_;
};
