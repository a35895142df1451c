#include "Shared/Sites/Operators/ManagementRights.h"

#include "Shared/Portable/Binary/BinaryValueEncoding.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"
#include "Shared/Portable/XML/XMLElement.h"
#include "Shared/Store/ForEachChildElement.h"

void ReadManagementRightsAssignmentsXML(const XMLElement& element, UTF8Ref childName, TextPairList& list) {
  ForEachChildElement(element, childName, [&](const XMLElement& assignment) {
    TextPair pair;
    ForEachChildElement(assignment, "Path", [&](const XMLElement& path) { path.GetTextCopy(pair.first); });
    ForEachChildElement(assignment, "Relevance",
                        [&](const XMLElement& relevance) { relevance.GetTextCopy(pair.second); });
    list.push_back(std::move(pair));
  });
}

void ReadManagementRightsRolesXML(const XMLElement& element, UTF8Ref childName, std::set<std::uint32_t>& roles) {
  ForEachChildElement(element, childName,
                      [&](const XMLElement& role) { roles.insert(ParseUnsigned32(role.GetText())); });
}

void WriteManagementRightsReply(DataReceiver& reply, const ManagementRights* rights) {
  reply.Start();
  WriteBool(reply, rights == nullptr);
  if (rights) {
    WriteTextPairList(reply, rights->computers);
    WriteUint32(reply, static_cast<std::uint32_t>(rights->roles.size()));
    for (const std::uint32_t role : rights->roles) WriteUint32(reply, role);
  }
  reply.End();
}

ManagementRights CopyManagementRights(const ManagementRights* rights) {
  return rights ? *rights : ManagementRights();
}

std::unique_ptr<ManagementRights> CloneManagementRights(const ManagementRights& rights) {
  return std::make_unique<ManagementRights>(rights);
}
