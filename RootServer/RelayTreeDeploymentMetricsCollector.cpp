#include "RootServer/RelayTreeDeploymentMetricsCollector.h"

#include "Shared/Database/DatabaseConnection.h"
#include "Shared/Database/ODBCStatement.h"
#include "Shared/Database/Queries/Results/GetPropertyResults.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Charsets/UTF8CaseMapper.h"
#include "Shared/Portable/Lines/FlattenLines.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <set>
#include <string_view>

namespace {

constexpr std::size_t MaximumDepth = 9;
constexpr std::string_view RootServerMark = "ORV Root Server";
constexpr std::string_view RelayComputersSelect =
    "select ComputerID from COMPUTERS where IsRelay = 1 and IsDeleted = 0";

std::string FlatAndTrimmed(const AutoUString<UTF8>& text) {
  const AutoUString<UTF8> flat = FlattenLines(text.Ref());
  return TrimWhitespace(flat.Ref()).ToStdString();
}

std::string Lower(std::string_view text) { return ToLowerCaseUTF8(UTF8Ref(text)).ToStdString(); }

PropertyKey KeyOf(const ReservedPropertyEntry& entry) { return PropertyKey{entry.siteID, entry.id, 1}; }

std::set<ComputerID> FetchRelayComputerIDs(DatabaseConnection& connection) {
  ODBCStatement statement(connection.GetODBCConnection());
  SQLINTEGER id = 0;
  SQLLEN indicator = 0;
  statement.CheckResult(SQLBindCol(statement.GetHandle(), 1, SQL_C_SLONG, &id, sizeof id, &indicator));
  statement.ExecuteDirect(UTF8Ref(RelayComputersSelect));
  std::set<ComputerID> relays;
  while (statement.Fetch()) relays.insert(static_cast<ComputerID>(id));
  return relays;
}

}  // namespace

ComputerTreeNode& ComputerTree::NodeOf(ComputerID id) {
  const auto [found, added] = index.emplace(id, nodes.size());
  if (added) {
    nodes.emplace_back();
    nodes.back().computerID = id;
  }
  return nodes[found->second];
}

void ComputerTree::LinkParents() {
  for (ComputerTreeNode& node : nodes) {
    if (node.root) continue;
    for (ComputerTreeNode& candidate : nodes) {
      if (&candidate == &node || !IsParentRelay(node, candidate)) continue;
      candidate.children.push_back(node.computerID);
      break;
    }
  }
}

std::string ComputerTree::MakeRelayTreeShape() const {
  std::string shape = "(";
  for (const ComputerID root : roots) AppendRelayTreeShape(shape, root, 0);
  shape += ')';
  return shape;
}

void ComputerTree::AppendRelayTreeShape(std::string& shape, ComputerID id, std::size_t depth) const {
  if (depth > MaximumDepth) throw ExceptionPL("We cannot process a relay chain longer than 10 hops");
  const auto found = index.find(id);
  if (found == index.end()) throw ExceptionPL("ComputerID cannot be found");
  const ComputerTreeNode& node = nodes[found->second];
  shape += '(';
  for (const ComputerID child : node.children) AppendRelayTreeShape(shape, child, depth + 1);
  shape += ')';
}

bool IsParentRelay(const ComputerTreeNode& node, const ComputerTreeNode& candidate) {
  std::string parent = Lower(node.parentText);
  if (const std::size_t colon = parent.find(':'); colon != std::string::npos) parent.resize(colon);
  // A relay that names no parent would otherwise match any node whose name is unknown.
  if (parent.empty()) return false;
  if (parent == Lower(candidate.computerName) || parent == Lower(candidate.relayName)) return true;
  return std::any_of(candidate.addresses.begin(), candidate.addresses.end(),
                     [&](const std::string& address) { return parent == Lower(address); });
}

void ComputerTreeNodeMapRowReceiver::Row(const PropertyResultRow& row) {
  ComputerTreeNode& node = tree_.NodeOf(row.computerID);
  const PropertyKey key{row.siteID, row.analysisID, row.propertyID};
  if (key == properties_.relay) {
    if (row.resultsText.View().find(RootServerMark) != std::string_view::npos) {
      tree_.roots.push_back(row.computerID);
      node.root = true;
      return;
    }
    node.parentText = FlatAndTrimmed(row.resultsText);
  } else if (key == properties_.computerName) {
    node.computerName = FlatAndTrimmed(row.resultsText);
  } else if (key == properties_.relayNameOfClient) {
    node.relayName = FlatAndTrimmed(row.resultsText);
  } else if (key == properties_.ipAddress || key == properties_.ipv6Address) {
    for (const UTF8Ref piece : SplitText(row.resultsText.Ref(), UTF8Ref("\n"), true, false))
      node.addresses.push_back(piece.ToStdString());
  }
}

RelayTreeDeploymentMetricsCollector::RelayTreeDeploymentMetricsCollector()
    : DeploymentMetricsCollector(UTF8Ref("relay_tree"), TransactionMode::CurrentLevel) {}

void RelayTreeDeploymentMetricsCollector::Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) {
  const std::set<ComputerID> relays = FetchRelayComputerIDs(connection);
  if (reservedProperties_.empty()) GetReservedPropertyMap(connection, reservedProperties_);
  const RelayTreeProperties properties{
      KeyOf(GetReservedPropertyID(7, reservedProperties_)),  KeyOf(GetReservedPropertyID(0, reservedProperties_)),
      KeyOf(GetReservedPropertyID(15, reservedProperties_)), KeyOf(GetReservedPropertyID(16, reservedProperties_)),
      KeyOf(GetReservedPropertyID(10, reservedProperties_)),
  };

  ComputerTree tree;
  ComputerTreeNodeMapRowReceiver receiver(tree, properties);
  // Operator 0 sees every computer that is not deleted; none is hidden.
  std::vector<ComputerID> hiddenComputers;
  VectorRowReceiver<ComputerID> hidden(hiddenComputers);
  FetchPropertyResultsOfComputers(connection, 0, hidden, receiver, relays);
  tree.LinkParents();
  results.texts[Name().ToStdString()] = tree.MakeRelayTreeShape();
}
