#include "Shared/Portable/JSON/JSONValue.h"

#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Files/FileLocation.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"

#include <algorithm>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

// Releases subtrees without descending into them: a container whose last
// holder lets it go first has its children moved onto a work list, so its own
// destructor finds nothing left to release. The stack stays flat whatever the
// depth of the tree.
class JSONTreeRelease {
public:
  static void ReleaseElements(JSONArray::Elements& elements) noexcept {
    Elements pending;
    if (!MoveInto(elements, pending)) return;
    Drain(pending);
  }

  static void ReleaseMembers(JSONObject::Members& members) noexcept {
    Elements pending;
    if (!MoveInto(members, pending)) return;
    Drain(pending);
  }

private:
  using Elements = JSONArray::Elements;

  static void Drain(Elements& pending) noexcept {
    while (!pending.empty()) {
      SharingPtr<JSONValue> value = std::move(pending.back());
      pending.pop_back();
      const std::unique_ptr<JSONValue> owned = value.TakeIfLast();
      if (auto* array = dynamic_cast<JSONArray*>(owned.get()))
        MoveInto(array->elements_, pending);
      else if (auto* object = dynamic_cast<JSONObject*>(owned.get()))
        MoveInto(object->members_, pending);
    }
  }

  // Moves the children over, or none of them when the work list cannot grow:
  // they are then released by their container's own destructor, one level
  // deeper, which is still sound.
  template <class Children>
  static bool MoveInto(Children& children, Elements& pending) noexcept {
    if (children.empty()) return false;
    const std::size_t needed = pending.size() + children.size();
    if (needed > pending.capacity()) {
      try {
        pending.reserve(std::max(needed, 2 * pending.capacity()));
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    for (auto& child : children) {
      if constexpr (std::is_same_v<Children, Elements>)
        pending.push_back(std::move(child));
      else
        pending.push_back(std::move(child.second));
    }
    children.clear();
    return true;
  }
};

namespace {

const JSONValue& Existing(const SharingPtr<JSONValue>& value) {
  if (!value) throw NoSuchJSONValue();
  return *value;
}

template <class Kind>
const Kind& As(const SharingPtr<JSONValue>& value) {
  const auto* kind = dynamic_cast<const Kind*>(&Existing(value));
  if (kind == nullptr) throw JSONTypeMismatch();
  return *kind;
}

const SharingPtr<JSONValue>& Member(const SharingPtr<JSONValue>& value, UTF8Ref name) {
  const auto& members = JSONValue::AsObject(value).GetMembers();
  const auto found = members.find(name);
  if (found == members.end()) throw NoSuchJSONValue();
  return found->second;
}

}  // namespace

void JSONValue::AddValue(SharingPtr<JSONValue> value) {
  (void)value;
  throw CannotAddJSONValue();
}

void JSONValue::AddPair(CopiedUString<UTF8> name, SharingPtr<JSONValue> value) {
  (void)name;
  (void)value;
  throw CannotAddJSONPair();
}

const JSONObject& JSONValue::AsObject(const SharingPtr<JSONValue>& value) { return As<JSONObject>(value); }

const JSONArray& JSONValue::AsArray(const SharingPtr<JSONValue>& value) { return As<JSONArray>(value); }

void JSONValue::AsBool(const SharingPtr<JSONValue>& value, bool& out) { out = As<JSONBool>(value).Value(); }

std::int64_t JSONValue::AsInteger(const SharingPtr<JSONValue>& value) { return As<JSONInteger>(value).Value(); }

std::uint32_t JSONValue::AsUnsigned32(const SharingPtr<JSONValue>& value) {
  const auto number = static_cast<std::uint64_t>(AsInteger(value));
  if (number > std::numeric_limits<std::uint32_t>::max()) throw NumeralTooLarge();
  return static_cast<std::uint32_t>(number);
}

void JSONValue::AsString(const SharingPtr<JSONValue>& value, AutoUString<UTF8>& out) {
  out.Assign(As<JSONString>(value).Text().Ref());
}

FileLocation JSONValue::AsFileLocation(const SharingPtr<JSONValue>& value) {
  return FileLocation(As<JSONString>(value).Text());
}

void JSONValue::GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, SharingPtr<JSONValue>& out) {
  out = Member(value, name);
}

void JSONValue::GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, bool& out) {
  AsBool(Member(value, name), out);
}

void JSONValue::GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, std::int64_t& out) {
  out = AsInteger(Member(value, name));
}

void JSONValue::GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, std::uint32_t& out) {
  out = AsUnsigned32(Member(value, name));
}

void JSONValue::GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, AutoUString<UTF8>& out) {
  AsString(Member(value, name), out);
}

void JSONValue::GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, FileLocation& out) {
  out = AsFileLocation(Member(value, name));
}

JSONObject::~JSONObject() { JSONTreeRelease::ReleaseMembers(members_); }

void JSONObject::Accept(JSONValueVisitor& visitor) const { visitor.VisitObject(*this); }

void JSONObject::AddPair(CopiedUString<UTF8> name, SharingPtr<JSONValue> value) {
  ORV_REQUIRE(value);
  const auto found = members_.find(name.Ref());
  if (found != members_.end())
    found->second = std::move(value);
  else
    members_.emplace(std::move(name), std::move(value));
}

SharingPtr<JSONValue> JSONObject::FindMember(UTF8Ref name) const {
  const auto found = members_.find(name);
  return found == members_.end() ? SharingPtr<JSONValue>() : found->second;
}

JSONArray::~JSONArray() { JSONTreeRelease::ReleaseElements(elements_); }

void JSONArray::Accept(JSONValueVisitor& visitor) const { visitor.VisitArray(*this); }

void JSONArray::AddValue(SharingPtr<JSONValue> value) {
  ORV_REQUIRE(value);
  elements_.push_back(std::move(value));
}

void JSONNull::Accept(JSONValueVisitor& visitor) const { visitor.VisitNull(*this); }

void JSONBool::Accept(JSONValueVisitor& visitor) const { visitor.VisitBool(*this); }

void JSONFloat::Accept(JSONValueVisitor& visitor) const { visitor.VisitFloat(*this); }

void JSONInteger::Accept(JSONValueVisitor& visitor) const { visitor.VisitInteger(*this); }

void JSONString::Accept(JSONValueVisitor& visitor) const { visitor.VisitString(*this); }
