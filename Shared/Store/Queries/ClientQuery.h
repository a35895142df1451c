// A fast client query as the root server and relays pass it on: its id, the
// issuing operator, the body that clients evaluate and the computers it is
// aimed at, with its JSON form. A query read from JSON always carries a
// target list (empty when the document named none).
#pragma once

#include "Shared/Portable/Platform/SharingPtr.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>
#include <vector>

class JSONValue;
class JSONWriter;

struct ClientQuery {
  std::uint32_t queryID = 0;
  // 0 when the issuer gave none.
  std::uint32_t operatorID = 0;
  AutoUString<UTF8> queryBody;
  // Absent: no target list; present, possibly empty, otherwise.
  std::optional<std::vector<std::uint32_t>> targetIDs;

  // {"queryId":..,"operatorId":..,"targetIds":[..],"queryBody":".."}, the
  // target list only when present.
  void WriteJSON(JSONWriter& writer) const;
  // JSONTypeMismatch for a value that is no object or a member of the wrong
  // kind, NoSuchJSONValue for a missing id or body.
  static ClientQuery ReadJSON(const SharingPtr<JSONValue>& value);
};

// Appends every element of the named array member, each an integer cut to its
// low 32 bits. The member must exist (NoSuchJSONValue) and be an array
// (JSONTypeMismatch).
void ReadTargetIDs(const SharingPtr<JSONValue>& object, UTF8Ref name, std::vector<std::uint32_t>& ids);
