// The parts of a baseline: named groups of components, each a relevance and
// optionally an action, written out in full or only linked to a source remedo
// or task (its site's gather URL and content ID) and filled from it later.
// Copies are deep. Equality ignores the sync status, the source action name and
// the pending flag, which belong to the comparison with the source.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"
#include "Shared/Store/Actions/ActionScript.h"
#include "Shared/Store/Actions/SuccessCriteria.h"

#include <cstdint>
#include <optional>
#include <vector>

class BaselineSourceLookup;
class ContentAuthenticityCheck;
class ORVRemedo;

// How a component compares with its source.
enum BaselineSyncStatus : std::uint32_t {
  BaselineSynchronized = 0,
  BaselineSourceActionDeleted = 1,
  BaselineSourceDiffers = 2,
  BaselineSourceUnavailable = 3,
};

// The text of the "SyncStatus" attribute, each word looked up among the format
// overrides; any value outside the enumeration is a requirement failure.
AutoUString<UTF8> BaselineSyncStatusText(std::uint32_t status);

struct BaselineComponentAction {
  // In a component filled from its source, the ID of the source's action.
  AutoUString<UTF8> ActionName;
  ActionScript Script;
  std::optional<::SuccessCriteria> SuccessCriteria;

  // Names byte for byte, scripts by ActionScript::Equals, criteria by
  // SuccessCriteria::Equals (both absent counts as equal).
  friend bool operator==(const BaselineComponentAction& a, const BaselineComponentAction& b);
};

class BaselineComponent {
public:
  // A component given only as a link that cannot be read or filled; the
  // default message is that of a link without its URL or ID.
  class CreationFromSourceLinkOnlyError : public ExceptionPL {
  public:
    CreationFromSourceLinkOnlyError();
    using ExceptionPL::ExceptionPL;
  };

  std::optional<BaselineSyncStatus> SyncStatus;
  std::optional<BaselineComponentAction> Action;
  AutoUString<UTF8> Name;
  AutoUString<UTF8> Relevance;
  // ASCII only.
  std::optional<AutoUString<UTF8>> SourceSiteURL;
  std::optional<std::uint32_t> SourceID;
  // The source action a link-only component takes over when it is filled.
  std::optional<AutoUString<UTF8>> SourceActionName;
  // The position in its group, or across the collection of a stored document.
  std::int32_t Index = 0;
  bool IncludeInRelevance = true;
  // Microseconds.
  std::optional<std::int64_t> Delay;
  // 1 while a link-only component waits to be filled from its source.
  std::uint32_t PendingFillFromSource = 0;

  bool IsPendingFillFromSource() const noexcept { return PendingFillFromSource == 1; }
  bool HasSourceLink() const noexcept { return SourceSiteURL.has_value() && SourceID.has_value(); }

  // Takes the name, target relevance and delay of the source (null when no
  // content exists for the link), a remedo or task that must be authentic,
  // and, when the component names a source action, that action with the
  // source kind's default success criteria; then the component is no longer
  // pending. A failure leaves the component as it was:
  // CreationFromSourceLinkOnlyError, or ORVRemedoIsNotAuthenticError for an
  // inauthentic source.
  void FillFromSource(ContentAuthenticityCheck& authenticity, const ORVRemedo* source);
  // Fetches the source of a linked component again and fills the component
  // from it, taking the source action of the same name as its own action. A
  // component without a complete link is left alone.
  void RefillFromSource(ContentAuthenticityCheck& authenticity, BaselineSourceLookup& lookup);
  // How the component compares with its source (null: unavailable). An
  // action without success criteria counts as one that runs to completion.
  BaselineSyncStatus ComputeSyncStatus(const ORVRemedo* source) const;

  // URLs by URLTextsEquivalent, every other member byte for byte.
  friend bool operator==(const BaselineComponent& a, const BaselineComponent& b);
};

struct BaselineComponentGroup {
  // Empty for a group without a name.
  AutoUString<UTF8> Name;
  std::vector<BaselineComponent> Components;

  friend bool operator==(const BaselineComponentGroup& a, const BaselineComponentGroup& b) = default;
};

using BaselineComponentCollection = std::vector<BaselineComponentGroup>;
