#include "Shared/Database/Interface/TargetingFields.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"

namespace {
constexpr UTF8Ref AllComputersPaths("All Computers\n\n");
constexpr UTF8Ref CustomRelevancePaths("Custom VAZAVO relevance\n\n");
}  // namespace

PendingFieldText::PendingFieldText(AutoUString<UTF8> text, const TargetingFields& owner) noexcept
    : text_(std::move(text)), owner_(&owner) {}

void PendingFieldText::Flush() noexcept { owner_->ReleaseText(text_); }

template <class Data>
const Data& TargetingFields::Held(::TargetingMethod method) const {
  ORV_REQUIRE(method_ == method && data_ != nullptr);
  return static_cast<const Data&>(*data_);
}

void TargetingFields::Install(::TargetingMethod method, std::shared_ptr<const TargetingData> data) noexcept {
  data_ = std::move(data);
  method_ = method;
}

void TargetingFields::SetTargetIDs(const std::set<std::uint32_t>& ids) {
  auto data = std::make_shared<IDSetTargetingData>();
  data->ids.assign(ids.begin(), ids.end());
  Install(ByComputerID, std::move(data));
}

void TargetingFields::SetTargetByProperty(UTF8Ref relevance, UTF8Ref paths) {
  if (paths == CustomRelevancePaths) {
    SetCustomRelevance(relevance);
    return;
  }
  auto data = std::make_shared<PropertyTargetingData>();
  data->m_relevance = CompressedUTF8String(relevance);
  data->m_paths = CompressedUTF8String(paths);
  Install(ByProperty, std::move(data));
}

void TargetingFields::SetTargetNames(const ComputerNameSet& names) {
  auto data = std::make_shared<NameSetTargetingData>();
  data->names = names;
  Install(ByComputerName, std::move(data));
}

void TargetingFields::SetCustomRelevances(const std::vector<AutoUString<UTF8>>& relevances) {
  auto data = std::make_shared<RelevanceTargetingData>();
  data->customRelevances.reserve(relevances.size());
  for (const AutoUString<UTF8>& relevance : relevances) data->customRelevances.emplace_back(relevance.Ref());
  Install(ByRelevance, std::move(data));
}

void TargetingFields::SetCustomRelevance(UTF8Ref relevance) {
  SetCustomRelevances(std::vector<AutoUString<UTF8>>{AutoUString<UTF8>(relevance)});
}

void TargetingFields::SetAutoGroup(UTF8Ref groupRelevance, const SearchDefinition& definition) {
  auto data = std::make_shared<AutoGroupTargetingData>();
  data->groupRelevance = CompressedUTF8String(groupRelevance);
  data->definition = definition;
  Install(ByAutoGroup, std::move(data));
}

void TargetingFields::SetTargetGroups(const ComputerGroupMap& groups) {
  auto data = std::make_shared<GroupSetTargetingData>();
  data->groups = groups;
  Install(ByGroupSet, std::move(data));
}

void TargetingFields::SetAllComputers() { SetTargetByProperty("true", AllComputersPaths); }

const std::vector<std::uint32_t>& TargetingFields::GetTargetIDs() const {
  return Held<IDSetTargetingData>(ByComputerID).ids;
}

const std::vector<CompressedUTF8String>& TargetingFields::GetParentRelevances() const {
  return Held<RelevanceTargetingData>(ByRelevance).parentRelevances;
}

const std::vector<CompressedUTF8String>& TargetingFields::GetCustomRelevances() const {
  return Held<RelevanceTargetingData>(ByRelevance).customRelevances;
}

const SearchDefinition& TargetingFields::GetGroupDefinition() const {
  return Held<AutoGroupTargetingData>(ByAutoGroup).definition;
}

AutoUString<UTF8> TargetingFields::GetTargetPaths() const {
  return Held<PropertyTargetingData>(ByProperty).m_paths.GetText();
}

PendingFieldText TargetingFields::GetTargetRelevance() const {
  ORV_REQUIRE(data_ != nullptr);
  return PendingFieldText(data_->GetRelevance(), *this);
}

bool TargetingFields::IsAllComputers() const {
  if (method_ != ByProperty) return false;
  const PendingFieldText relevance = GetTargetRelevance();
  if (relevance.Ref() != UTF8Ref("true")) return false;
  return GetTargetPaths().Ref() == AllComputersPaths;
}

void TargetingFields::ReleaseText(AutoUString<UTF8>& text) const noexcept {
  if (data_ != nullptr) data_->ReleaseText(text);
  else text.Clear();
}

void TargetingFields::WriteFields(DatabaseObject& object) const {
  if (data_ != nullptr) data_->WriteFields(object);
}
