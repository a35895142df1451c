#include "RootServer/RelayTreeDeploymentMetricsCollector.h"

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const RelayTreeProperties Properties{{1, 7, 1}, {1, 0, 1}, {1, 15, 1}, {1, 16, 1}, {1, 10, 1}};

struct Result {
  int computer;
  PropertyKey property;
  const char* text;
};

std::string ShapeOf(const std::vector<Result>& results) {
  ComputerTree tree;
  ComputerTreeNodeMapRowReceiver receiver(tree, Properties);
  for (const Result& result : results) {
    PropertyResultRow row;
    row.siteID = result.property.siteID;
    row.analysisID = result.property.analysisID;
    row.propertyID = result.property.propertyID;
    row.computerID = static_cast<ComputerID>(result.computer);
    row.resultsText = AutoUString<UTF8>(UTF8Ref(std::string(result.text)));
    receiver.Row(row);
  }
  tree.LinkParents();
  return tree.MakeRelayTreeShape();
}

const PropertyKey Relay = Properties.relay;
const PropertyKey Name = Properties.computerName;
const PropertyKey RelayName = Properties.relayNameOfClient;
const PropertyKey IPv4 = Properties.ipAddress;
const PropertyKey IPv6 = Properties.ipv6Address;

TEST(RelayTreeShape, RelaysAttachByNameRelayNameOrAddress) {
  struct Case {
    const char* what;
    std::vector<Result> results;
    const char* shape;
  };
  const Case cases[] = {
      {"no relay computers", {}, "()"},
      {"one root server", {{1, Relay, "ORV Root Server\n"}}, "(())"},
      {"the example of two relays, the first with one of its own",
       {{1, Relay, "ORV Root Server\n"},
        {1, Name, "root.example\n"},
        {2, Relay, "ROOT.EXAMPLE:52311\n"},
        {2, IPv4, "10.0.0.2\n10.0.0.9\n"},
        {3, Relay, "10.0.0.9\n"},
        {4, Relay, "root.example\n"}},
       "(((())()))"},
      {"a relay name and an IPv6 address",
       {{1, Relay, "ORV Root Server"},
        {1, RelayName, " Relay-Name \n"},
        {2, Relay, "relay-name"},
        {2, IPv6, "\n fe80::1 \n"},
        {3, Relay, "fe80::1"}},  // cut at the first colon: "fe80" names nothing
       "((()))"},
      {"a name spread over two lines is joined by a blank",
       {{1, Relay, "ORV Root Server"}, {1, Name, "two\nwords"}, {2, Relay, "TWO WORDS"}},
       "((()))"},
      {"two candidates: only the first in row order",
       {{1, Relay, "ORV Root Server"},
        {2, Relay, "ORV Root Server"},
        {1, Name, "same"},
        {2, Name, "same"},
        {3, Relay, "same"}},
       "((())())"},
      {"relays that name only each other are left out",
       {{1, Relay, "ORV Root Server"},
        {2, Relay, "b"},
        {2, Name, "a"},
        {3, Relay, "a"},
        {3, Name, "b"},
        {4, Relay, "nobody"}},
       "(())"},
      {"rows of other properties are ignored", {{1, Relay, "ORV Root Server"}, {2, {1, 99, 1}, "x"}}, "(())"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShapeOf(c.results), c.shape);
  }
}

TEST(RelayTreeShape, TenLevelsBelowARootAreTheLimit) {
  const auto chain = [](int relays) {
    std::vector<Result> results{{0, Relay, "ORV Root Server"}, {0, Name, "r0"}};
    static std::vector<std::string> texts;
    texts.clear();
    texts.reserve(2 * relays);
    for (int i = 1; i <= relays; ++i) {
      texts.push_back("r" + std::to_string(i - 1));
      texts.push_back("r" + std::to_string(i));
    }
    for (int i = 1; i <= relays; ++i) {
      results.push_back({i, Relay, texts[2 * (i - 1)].c_str()});
      results.push_back({i, Name, texts[2 * (i - 1) + 1].c_str()});
    }
    return ShapeOf(results);
  };
  EXPECT_EQ(chain(9), std::string(11, '(') + std::string(11, ')'));
  try {
    chain(10);
    FAIL() << "a chain of ten relays was accepted";
  } catch (const ExceptionPL& e) {
    EXPECT_EQ(e.GetMessage().ToStdString(), "We cannot process a relay chain longer than 10 hops");
  }
}

TEST(RelayTreeShape, ParentTextIsComparedLowerCasedUpToItsFirstColon) {
  ComputerTreeNode relay;
  ComputerTreeNode candidate;
  candidate.computerName = "Host.Example";
  candidate.addresses = {"10.1.1.1"};
  struct Case {
    const char* parent;
    bool matches;
  };
  const Case cases[] = {{"host.example", true},  {"HOST.EXAMPLE:52311", true}, {"10.1.1.1:1", true},
                        {"host.example.", false}, {":host.example", false},     {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    relay.parentText = c.parent;
    EXPECT_EQ(IsParentRelay(relay, candidate), c.matches);
  }
}

}  // namespace
