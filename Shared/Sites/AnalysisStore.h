// The analysis activations of a deployment indexed in memory: which exist for
// each analysis, which one is current for an operator, and whether an
// operator may activate an analysis now. Built for the work at hand from the
// stored activation objects; updates only add or replace, and each raises the
// changed notification once. Holds no lock: one thread uses a store.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Store/Analyses/AnalysisActivation.h"
#include "Shared/Store/Permissions/UserInfo.h"
#include "Shared/Store/Remedo/ORVRemedo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class DatabaseObject;
class EffectivePermissionStore;
class IssuingFields;
class SiteIndex;

// No activation of that identifier is indexed.
class NoSuchAnalysisActivationID : public DebuggableException {};
// The analysis has no current activation.
class NoSuchORVRemedoID : public DebuggableException {};

// Stored activation objects keyed by (object ID, whether it is a remedo).
using AnalysisActivationObjects = std::map<std::pair<std::uint32_t, bool>, DatabaseObject>;

class AnalysisStore {
public:
  // Whether the operator is master is decided by, in this order: an operator
  // record given with the question, the permission store when one is set
  // (never master without an operator), else masterWithoutPermissionStore.
  // The operator record is copied; null for work done without an operator.
  AnalysisStore(SiteIndex& siteIndex, bool masterWithoutPermissionStore, const UserInfo* user);

  // Not owned; null removes it.
  void SetPermissionStore(EffectivePermissionStore* store) noexcept { permissionStore_ = store; }
  // Called after every update.
  void ConnectChanged(std::function<void()> slot);

  // Indexes each object by the analysis it activates; an object without a
  // known source analysis is the heartbeat activation when named so and is
  // otherwise ignored. A failure to read an object leaves the ones before it
  // indexed and raises no notification.
  void UpdateAnalysisActivationMap(const AnalysisActivationObjects& objects);

  const AnalysisActivation& GetActivation(std::uint32_t activationID) const;
  const AnalysisActivation& GetHeartbeatActivation() const noexcept { return heartbeatActivation_; }

  // Among the activations the operator (the one given, else the store's) can
  // see: the last active one outside operator sites, else the first active
  // one in an operator site, else the last inactive one; 0 for none.
  std::uint32_t GetCurrentActivationID(const ORVRemedoID& analysis, const UserInfo* user = nullptr);
  // NoSuchORVRemedoID when the analysis has no current activation.
  const AnalysisActivation& GetCurrentActivation(const ORVRemedoID& analysis);
  bool HasCurrentActivation(const ORVRemedoID& analysis);
  // Whoever issued them.
  std::set<std::uint32_t> GetActiveActivationIDs(const ORVRemedoID& analysis) const;
  // Those the store's operator is master over or issued; none without one.
  std::set<std::uint32_t> GetVisibleActiveActivationIDs(const ORVRemedoID& analysis);

  // Whether the store's operator may activate the analysis, given the
  // analysis's issuing fields: never without an operator or for another
  // operator's site (a master may activate no operator-site analysis); with
  // ignoreCurrent always otherwise; else only while no active activation
  // stands in the way: one outside operator sites, or the operator's own.
  bool CheckActivationRequest(const ORVRemedoID& analysis, const IssuingFields& analysisFields, bool ignoreCurrent);

private:
  bool IsMaster(const UserInfo* user);
  const std::set<std::uint32_t>* FindActivationIDs(const ORVRemedoID& analysis) const;

  bool masterWithoutPermissionStore_;
  std::optional<UserInfo> operator_;
  EffectivePermissionStore* permissionStore_ = nullptr;
  SiteIndex& siteIndex_;
  std::set<std::uint32_t> activationIDs_;
  std::unordered_map<std::uint32_t, AnalysisActivation> activations_;
  std::unordered_map<ORVRemedoID, std::set<std::uint32_t>, ORVRemedoIDHash> activationsByAnalysis_;
  AnalysisActivation heartbeatActivation_;
  std::vector<std::function<void()>> changed_;
};
