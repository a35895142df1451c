// The binary body of a stored file object: one BLOBFIELDS row of the object's
// latest version, named "__BLOB" and numbered 0.
#pragma once

#include <string_view>

class DataReceiver;
class DatabaseConnection;
class DatabaseObject;

struct ObjectBlobQuery {
  static constexpr std::string_view Text =
      "select FieldContents from BLOBFIELDS B, SITENAMEMAP S where B.Sitename = S.Sitename and "
      "S.UndecoratedSitename = ? and B.ID = ? and B.IsRemedo = 0 and B.FieldName = '__BLOB' and B.FieldNumber = 0 "
      "and B.Version = ?";
};

namespace ObjectStore {

// Pushes the body of the object's latest version (by its Sitename and ID)
// into the receiver, Start to End; NothingReturnedFromQuery when it has none.
void WriteObjectBlob(DatabaseConnection& connection, const DatabaseObject& object, DataReceiver& receiver);

}  // namespace ObjectStore
