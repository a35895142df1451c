#include "Shared/Sites/AnalysisStore.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Logging/TimingScope.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Store/DatabaseObject.h"
#include "Shared/Store/Permissions/EffectivePermissionStore.h"

namespace {

bool HasSource(const ORVRemedoID& id) noexcept { return id.SiteID != ORVRemedoID::None || id.ID != ORVRemedoID::None; }

// Issuers are operator names, which match without regard to ASCII case.
bool IssuedBy(const IssuingFields& fields, const UserInfo& user) noexcept {
  return EqualsIgnoringCase(fields.Issuer(), user.mastheadUsername.Ref());
}

bool IsVisible(const AnalysisActivation& activation, const UserInfo* user, bool master) noexcept {
  return user == nullptr || master || !activation.IsOperatorSite() || IssuedBy(activation, *user);
}

}  // namespace

AnalysisStore::AnalysisStore(SiteIndex& siteIndex, bool masterWithoutPermissionStore, const UserInfo* user)
    : masterWithoutPermissionStore_(masterWithoutPermissionStore), siteIndex_(siteIndex) {
  if (user != nullptr) operator_.emplace(*user);
}

void AnalysisStore::ConnectChanged(std::function<void()> slot) { changed_.push_back(std::move(slot)); }

void AnalysisStore::UpdateAnalysisActivationMap(const AnalysisActivationObjects& objects) {
  {
    const TimingScope timing("AnalysisStore::UpdateAnalysisActivationMap");
    for (const auto& [key, object] : objects) {
      AnalysisActivation activation(object);
      const ORVRemedoID analysis = activation.GetSourceRemedoID(siteIndex_);
      if (!HasSource(analysis)) {
        if (object.Name.Ref() == UTF8Ref(AnalysisActivation::HeartbeatName))
          heartbeatActivation_ = std::move(activation);
        continue;
      }
      const std::uint32_t id = activation.ActivationID();
      activationIDs_.insert(id);
      activations_.insert_or_assign(id, std::move(activation));
      activationsByAnalysis_[analysis].insert(id);
    }
  }
  const TimingScope timing("AnalysisStore::SendChangedSignal");
  for (const std::function<void()>& slot : changed_) slot();
}

const AnalysisActivation& AnalysisStore::GetActivation(std::uint32_t activationID) const {
  const auto found = activations_.find(activationID);
  if (found == activations_.end()) throw NoSuchAnalysisActivationID();
  return found->second;
}

bool AnalysisStore::IsMaster(const UserInfo* user) {
  if (user != nullptr) return user->permissions.isMaster;
  if (permissionStore_ != nullptr)
    return operator_.has_value() && permissionStore_->IsMaster(operator_->mastheadUsername.Ref(), false);
  return masterWithoutPermissionStore_;
}

const std::set<std::uint32_t>* AnalysisStore::FindActivationIDs(const ORVRemedoID& analysis) const {
  const auto found = activationsByAnalysis_.find(analysis);
  return found == activationsByAnalysis_.end() ? nullptr : &found->second;
}

std::uint32_t AnalysisStore::GetCurrentActivationID(const ORVRemedoID& analysis, const UserInfo* user) {
  const bool master = IsMaster(user);
  const std::set<std::uint32_t>* ids = FindActivationIDs(analysis);
  if (ids == nullptr) return 0;
  const UserInfo* viewer = user != nullptr ? user : (operator_ ? &*operator_ : nullptr);
  std::uint32_t result = 0;
  bool activeTaken = false;
  for (const std::uint32_t id : *ids) {
    const AnalysisActivation& activation = GetActivation(id);
    if (!IsVisible(activation, viewer, master)) continue;
    if (activation.IsActive()) {
      if (!activation.IsOperatorSite() || !activeTaken) result = id;
      activeTaken = true;
    } else if (!activeTaken) {
      result = id;
    }
  }
  return result;
}

const AnalysisActivation& AnalysisStore::GetCurrentActivation(const ORVRemedoID& analysis) {
  const std::uint32_t id = GetCurrentActivationID(analysis);
  if (id == 0) throw NoSuchORVRemedoID();
  return GetActivation(id);
}

bool AnalysisStore::HasCurrentActivation(const ORVRemedoID& analysis) { return GetCurrentActivationID(analysis) != 0; }

std::set<std::uint32_t> AnalysisStore::GetActiveActivationIDs(const ORVRemedoID& analysis) const {
  std::set<std::uint32_t> active;
  if (const std::set<std::uint32_t>* ids = FindActivationIDs(analysis))
    for (const std::uint32_t id : *ids)
      if (GetActivation(id).IsActive()) active.insert(id);
  return active;
}

std::set<std::uint32_t> AnalysisStore::GetVisibleActiveActivationIDs(const ORVRemedoID& analysis) {
  std::set<std::uint32_t> visible;
  if (!operator_) return visible;
  const bool master = IsMaster(nullptr);
  if (const std::set<std::uint32_t>* ids = FindActivationIDs(analysis))
    for (const std::uint32_t id : *ids) {
      const AnalysisActivation& activation = GetActivation(id);
      if (activation.IsActive() && (master || IssuedBy(activation, *operator_))) visible.insert(id);
    }
  return visible;
}

bool AnalysisStore::CheckActivationRequest(const ORVRemedoID& analysis, const IssuingFields& analysisFields,
                                           bool ignoreCurrent) {
  if (!operator_) return false;
  if (analysisFields.IsOperatorSite()) {
    if (IsMaster(nullptr) || !IssuedBy(analysisFields, *operator_)) return false;
  }
  if (ignoreCurrent) return true;
  const std::uint32_t current = GetCurrentActivationID(analysis);
  if (current == 0) return true;
  const AnalysisActivation& activation = GetActivation(current);
  if (!activation.IsActive()) return true;
  if (!activation.IsOperatorSite()) return false;
  return !IssuedBy(activation, *operator_);
}
