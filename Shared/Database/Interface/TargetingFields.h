// The targeting of a content item, action or query: which of the six shapes
// is in force and the TargetingData object of that shape. Copies share the
// object, which is never changed once installed; each setter installs a new
// one. Accessors assume the shape the method names: check the method first.
#pragma once

#include "Shared/Database/Interface/TargetingData.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class DatabaseObject;
class TargetingFields;
class XMLElement;
class XMLWriter;

// A stored object none of whose fields says what it targets.
class MissingTargetingInformation : public ExceptionPL {
public:
  MissingTargetingInformation();
};

enum TargetingMethod : std::uint32_t {
  Untargeted = 0,
  ByComputerID = 1,
  ByProperty = 2,
  ByComputerName = 3,
  ByRelevance = 4,
  ByAutoGroup = 5,
  ByGroupSet = 6,
};

// A target's relevance text. Read it, then Flush (also when leaving by an
// exception) so the object that made the text frees it.
class PendingFieldText {
public:
  PendingFieldText(AutoUString<UTF8> text, const TargetingFields& owner) noexcept;
  PendingFieldText(const PendingFieldText&) = delete;
  PendingFieldText& operator=(const PendingFieldText&) = delete;
  ~PendingFieldText() { Flush(); }

  UTF8Ref Ref() const noexcept { return text_.Ref(); }
  const AutoUString<UTF8>& Text() const noexcept { return text_; }
  void Flush() noexcept;

private:
  AutoUString<UTF8> text_;
  const TargetingFields* owner_;
};

class TargetingFields {
public:
  TargetingFields() = default;
  // The targeting stored in an object's fields; a later targeting field
  // replaces an earlier one, and relevance fields count only when no other
  // field targets. MissingTargetingInformation when nothing targets.
  explicit TargetingFields(const DatabaseObject& object);

  void SetTargetIDs(const std::set<std::uint32_t>& ids);
  // The paths "Custom VAZAVO relevance\n\n" make it a custom relevance target.
  void SetTargetByProperty(UTF8Ref relevance, UTF8Ref paths);
  void SetTargetNames(const ComputerNameSet& names);
  void SetCustomRelevances(const std::vector<AutoUString<UTF8>>& relevances);
  void SetCustomRelevance(UTF8Ref relevance);
  void SetAutoGroup(UTF8Ref groupRelevance, const SearchDefinition& definition);
  void SetTargetGroups(const ComputerGroupMap& groups);
  // A property target of relevance "true" and paths "All Computers\n\n".
  void SetAllComputers();
  // Installs an object built elsewhere (the readers of the stored forms); the
  // object must be of the class the method names.
  void Install(::TargetingMethod method, std::shared_ptr<const TargetingData> data) noexcept;

  ::TargetingMethod TargetingMethod() const noexcept { return method_; }
  const std::vector<std::uint32_t>& GetTargetIDs() const;
  const std::vector<CompressedUTF8String>& GetParentRelevances() const;
  const std::vector<CompressedUTF8String>& GetCustomRelevances() const;
  const SearchDefinition& GetGroupDefinition() const;
  AutoUString<UTF8> GetTargetPaths() const;
  // Not for an Untargeted object.
  PendingFieldText GetTargetRelevance() const;
  bool IsAllComputers() const;
  // The held object, for the writers of the other forms; null when Untargeted.
  const TargetingData* GetTargetingData() const noexcept { return data_.get(); }

  void ReleaseText(AutoUString<UTF8>& text) const noexcept;
  // Writes nothing when Untargeted.
  void WriteFields(DatabaseObject& object) const;

  // The "GroupRelevance" (automatic group) or else "Relevance" children of a
  // content element; without either the target is an empty relevance list.
  void ReadRelevanceElements(const XMLElement& element);
  // Only for automatic group, property and relevance targets
  // (RequirementFailure otherwise).
  void WriteRelevanceElements(XMLWriter& writer) const;

private:
  template <class Data>
  const Data& Held(::TargetingMethod method) const;

  ::TargetingMethod method_ = Untargeted;
  std::shared_ptr<const TargetingData> data_;
};
