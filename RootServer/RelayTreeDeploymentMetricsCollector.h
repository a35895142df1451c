// "relay_tree": the shape of the relay hierarchy without naming a computer.
// Every root server and relay is one pair of parentheses, and a relay's pair
// sits inside the pair of the server or relay it reports to: one root with
// two relays, the first with a relay of its own, is "(((())()))". Relays are
// linked to their parent by the name or address their "Relay" result gives;
// those that match nothing, or only each other, are left out. More than ten
// levels below a root fail the collection.
#pragma once

#include "RootServer/DeploymentMetricsCollector.h"
#include "Shared/Database/PropertyResultRow.h"
#include "Shared/Database/Queries/Objects/GetReservedPropertyMap.h"
#include "Shared/Database/Queries/Results/PropertyResultSelectors.h"
#include "Shared/Database/RowReceiver.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

struct ComputerTreeNode {
  std::string computerName;
  std::string relayName;
  ComputerID computerID{};
  std::vector<std::string> addresses;
  std::string parentText;
  std::vector<ComputerID> children;
  bool root = false;
};

// Nodes in the order of their first row, which decides the order of children
// and, when several nodes match one parent text, which one is taken.
struct ComputerTree {
  std::vector<ComputerTreeNode> nodes;
  std::unordered_map<ComputerID, std::size_t> index;
  // The root servers in the order their "Relay" rows came.
  std::vector<ComputerID> roots;

  ComputerTreeNode& NodeOf(ComputerID id);
  // Attaches each relay to the first other node that IsParentRelay names.
  void LinkParents();
  // "(" and the shape of every root, then ")"; "()" without roots.
  std::string MakeRelayTreeShape() const;

private:
  void AppendRelayTreeShape(std::string& shape, ComputerID id, std::size_t depth) const;
};

// The node's parent text, lower-cased and cut at its first colon (a port),
// equals the candidate's lower-cased computer name, relay name or one of its
// addresses. An empty parent text names nothing.
bool IsParentRelay(const ComputerTreeNode& node, const ComputerTreeNode& candidate);

// The properties whose results build the tree.
struct RelayTreeProperties {
  PropertyKey relay;
  PropertyKey computerName;
  PropertyKey ipAddress;
  PropertyKey ipv6Address;
  PropertyKey relayNameOfClient;
};

// Fills the tree from the property results of the relay computers; rows of
// other properties are ignored and the failure flag is not consulted.
class ComputerTreeNodeMapRowReceiver : public RowReceiver<PropertyResultRow> {
public:
  ComputerTreeNodeMapRowReceiver(ComputerTree& tree, const RelayTreeProperties& properties) noexcept
      : tree_(tree), properties_(properties) {}
  void Row(const PropertyResultRow& row) override;

private:
  ComputerTree& tree_;
  RelayTreeProperties properties_;
};

class RelayTreeDeploymentMetricsCollector : public DeploymentMetricsCollector {
public:
  RelayTreeDeploymentMetricsCollector();

protected:
  void Collect(DatabaseConnection& connection, DeploymentMetricsResults& results) override;

private:
  ReservedPropertyMap reservedProperties_;
};
