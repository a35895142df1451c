// Computer groups among content items: finding one by name as an owner site
// may use it, and the relevance that is true on its member computers. An
// automatic group of an operator or custom site is usable only from that same
// site or from the master action site; every other group from anywhere.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <optional>
#include <unordered_map>

class Masthead;
class PropagationSite;

using ORVRemedoMap = std::unordered_map<ORVRemedoID, ORVRemedo, ORVRemedoIDHash>;

// Whether the group's membership comes from its own relevance (an automatic
// group) rather than being set from the server.
bool IsAutomaticComputerGroup(const ORVRemedo& group) noexcept;
bool IsComputerGroupUsableFromSite(const ORVRemedo& group, const PropagationSite& ownerSite);

// The first computer group in the map's iteration order whose title equals the
// name without regard to ASCII case and that the owner site may use.
std::optional<ORVRemedoID> FindComputerGroupByName(const ORVRemedoMap& items, UTF8Ref name,
                                                   const PropagationSite& ownerSite);

// For an automatic group "member of group {id} of site {store name}"; for
// any other the test of the client setting "__Group_0_{title}" that the
// server sets on its members, the name escaped in the deployment's text
// encoding. An operator site that the masthead does not list raises
// BadOperatorIndex.
AutoUString<UTF8> GetComputerGroupMembershipRelevance(const ORVRemedo& group, const Masthead& masthead);
