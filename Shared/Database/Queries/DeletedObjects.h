// The action-site objects deleted within a range of change stamps (both ends
// included), as (object ID, is a remedo) rows, and the "deleted-objects"
// resource that streams them.
#pragma once

#include "Shared/Database/Interface/ServerDataRowEncoding.h"
#include "Shared/Database/RowReceiver.h"

#include <string_view>

class DatabaseConnection;
class ServerDataContext;
struct SequenceRange;

struct FetchDeletedObjectsCall {
  static constexpr std::string_view SQLServer = "{call fetch_deletedObjects( ?, ? )}";
  static constexpr std::string_view Relda = "{call fetch_deletedObjects( ?, ? )}";
  static constexpr std::string_view PostgreSQL = "SELECT * FROM fetch_deletedObjects( ?, ? )";
};

// A row is a remedo when its ContentType is 0 and its ID is not 0.
void FetchDeletedObjects(DatabaseConnection& connection, const SequenceRange& range,
                         RowReceiver<DeletedObjectRow>& receiver);

// GET "deleted-objects": the request's "sequence" range, streamed through a
// ServerDataWriter. A bad range raises BadSequenceURLParameter before
// anything is sent.
void ServeDeletedObjects(const ServerDataContext& context);
