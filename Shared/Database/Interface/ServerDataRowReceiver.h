// The server data row stream: each row is the byte 0x01 and the row's fields
// (WriteServerDataRow of its type), and 0x00 follows the last row. Rows go
// out as they arrive; nothing is held. The sink is set when the response has
// started: Row and EndRows must not come before.
#pragma once

#include "Shared/Database/RowReceiver.h"
#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

template <class T>
class ServerDataRowReceiver : public RowReceiver<T> {
public:
  explicit ServerDataRowReceiver(DataWriter* sink = nullptr) noexcept : sink_(sink) {}

  void SetSink(DataWriter* sink) noexcept { sink_ = sink; }

  void Row(const T& row) override {
    WriteBool(*sink_, true);
    WriteServerDataRow(*sink_, row);
  }
  void EndRows() override { WriteBool(*sink_, false); }

private:
  DataWriter* sink_;
};
