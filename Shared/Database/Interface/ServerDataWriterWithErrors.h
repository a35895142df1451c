// A server data response for queries that tolerate bad rows: the row stream,
// never compressed, and after its 0x00 the error trailer (a 32-bit count,
// then each error's description and message as sized texts), written by
// Finish. Sequence: BeginRows, rows, EndRows, Finish.
#pragma once

#include "Shared/Database/Interface/ObjectRowError.h"
#include "Shared/Database/Interface/ServerDataContext.h"
#include "Shared/Database/Interface/ServerDataRowReceiver.h"

class DataReceiver;
class HTTPResponseReceiver;

// The part that does not depend on the row type.
class ServerDataErrorStream {
public:
  explicit ServerDataErrorStream(HTTPResponseReceiver& response) noexcept : response_(response) {}

  // Status 200, "Content-Type: application/octet-stream", the body started.
  DataReceiver& Begin();
  // The trailer, then the end of the body and of the response.
  void Finish(const ObjectRowErrors& errors);

private:
  HTTPResponseReceiver& response_;
  DataReceiver* body_ = nullptr;
};

template <class T>
class ServerDataWriterWithErrors : public RowReceiver<T> {
public:
  explicit ServerDataWriterWithErrors(HTTPResponseReceiver& response) noexcept : stream_(response) {}
  explicit ServerDataWriterWithErrors(const ServerDataContext& context) noexcept
      : stream_(context.Response()) {}
  ServerDataWriterWithErrors(const ServerDataWriterWithErrors&) = delete;
  ServerDataWriterWithErrors& operator=(const ServerDataWriterWithErrors&) = delete;

  void BeginRows() override { rows_.SetSink(&stream_.Begin()); }
  void Row(const T& row) override { rows_.Row(row); }
  void EndRows() override { rows_.EndRows(); }
  virtual void Finish(const ObjectRowErrors& errors) { stream_.Finish(errors); }

private:
  ServerDataErrorStream stream_;
  ServerDataRowReceiver<T> rows_;
};
