#include "Shared/Store/Queries/ClientQuery.h"

#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/JSON/JSONWriter.h"

void ClientQuery::WriteJSON(JSONWriter& writer) const {
  writer.StartObject();
  writer.Key("queryId").WriteUnsigned(queryID);
  writer.Key("operatorId").WriteUnsigned(operatorID);
  if (targetIDs) {
    writer.Key("targetIds").StartArray();
    for (const std::uint32_t id : *targetIDs) writer.WriteUnsigned(id);
    writer.EndArray();
  }
  writer.Key("queryBody").WriteString(queryBody.Ref());
  writer.EndObject();
}

ClientQuery ClientQuery::ReadJSON(const SharingPtr<JSONValue>& value) {
  ClientQuery query;
  JSONValue::GetMember(value, "queryId", query.queryID);
  JSONValue::GetMember(value, "operatorId", query.operatorID);
  const JSONObject& object = JSONValue::AsObject(value);
  query.targetIDs.emplace();
  if (object.FindMember("targetIds")) ReadTargetIDs(value, "targetIds", *query.targetIDs);
  JSONValue::GetMember(value, "queryBody", query.queryBody);
  return query;
}

void ReadTargetIDs(const SharingPtr<JSONValue>& object, UTF8Ref name, std::vector<std::uint32_t>& ids) {
  SharingPtr<JSONValue> member;
  JSONValue::GetMember(object, name, member);
  for (const auto& element : JSONValue::AsArray(member).GetElements())
    ids.push_back(static_cast<std::uint32_t>(JSONValue::AsInteger(element)));
}
