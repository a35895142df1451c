// A whole server data response as a row receiver: BeginRows sends the status
// and headers and opens the (possibly deflated) body, each row is streamed as
// it comes, EndRows writes the end marker and ends the response. Build it on
// the handler's stack and hand it to one query. Destroying it sends nothing:
// a failure after BeginRows leaves the stream without its end marker.
#pragma once

#include "Shared/Database/Interface/ServerDataReceiver.h"
#include "Shared/Database/Interface/ServerDataRowReceiver.h"

class HTTPHeaderMap;
class HTTPResponseReceiver;
class ServerDataContext;

template <class T>
class ServerDataWriter : public RowReceiver<T> {
public:
  explicit ServerDataWriter(const ServerDataContext& context) : receiver_(context) {}
  ServerDataWriter(HTTPResponseReceiver& response, const HTTPHeaderMap& requestHeaders)
      : receiver_(response, requestHeaders) {}
  ServerDataWriter(const ServerDataWriter&) = delete;
  ServerDataWriter& operator=(const ServerDataWriter&) = delete;

  void BeginRows() override {
    receiver_.Start();
    rows_.SetSink(&receiver_);
    current_ = &rows_;
  }
  void Row(const T& row) override { current_->Row(row); }
  void EndRows() override {
    current_->EndRows();
    receiver_.End();
  }

private:
  ServerDataReceiver receiver_;
  ServerDataRowReceiver<T> rows_;
  RowReceiver<T>* current_ = nullptr;
};
