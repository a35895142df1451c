// A JSON document as a tree of values held through SharingPtr<JSONValue>.
// Read it with the typed accessors, which never convert between kinds: a
// value of another kind raises JSONTypeMismatch, a missing member
// NoSuchJSONValue. Object members are kept in byte order of their names and a
// name occurs once (the last value added under it wins). Trees of any depth
// are released without descending into them, so a deep tree cannot exhaust
// the stack.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/SharingPtr.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class FileLocation;
class JSONValueVisitor;

// A value is not of the kind asked for.
class JSONTypeMismatch : public DebuggableException {};
// An object has no member of the name asked for (or there is no value at all).
class NoSuchJSONValue : public DebuggableException {};
// AddValue on a value that is not an array.
class CannotAddJSONValue : public DebuggableException {};
// AddPair on a value that is not an object.
class CannotAddJSONPair : public DebuggableException {};

class JSONObject;
class JSONArray;

class JSONValue {
public:
  JSONValue() noexcept = default;
  JSONValue(const JSONValue&) = delete;
  JSONValue& operator=(const JSONValue&) = delete;
  virtual ~JSONValue() = default;

  // Calls the visitor's operation for this value's kind.
  virtual void Accept(JSONValueVisitor& visitor) const = 0;
  virtual bool IsNull() const noexcept { return false; }
  virtual bool IsObject() const noexcept { return false; }
  // Appends to an array; any other kind raises CannotAddJSONValue and only
  // releases the value. A null pointer is refused (RequirementFailure).
  virtual void AddValue(SharingPtr<JSONValue> value);
  // Stores a member of an object, replacing one of the same name; any other
  // kind raises CannotAddJSONPair and only releases the value. A null pointer
  // is refused (RequirementFailure).
  virtual void AddPair(CopiedUString<UTF8> name, SharingPtr<JSONValue> value);

  // Typed access. A null pointer raises NoSuchJSONValue; a value of another
  // kind JSONTypeMismatch.
  static const JSONObject& AsObject(const SharingPtr<JSONValue>& value);
  static const JSONArray& AsArray(const SharingPtr<JSONValue>& value);
  static void AsBool(const SharingPtr<JSONValue>& value, bool& out);
  static std::int64_t AsInteger(const SharingPtr<JSONValue>& value);
  // A value above 4294967295, negative ones included (read as unsigned 64-bit
  // values), raises NumeralTooLarge.
  static std::uint32_t AsUnsigned32(const SharingPtr<JSONValue>& value);
  // Copies the text of a string (a CopiedUString gets an exact-size copy).
  static void AsString(const SharingPtr<JSONValue>& value, AutoUString<UTF8>& out);
  static FileLocation AsFileLocation(const SharingPtr<JSONValue>& value);

  // The member of an object named exactly `name` (bytes compared, no case
  // folding), converted by the accessor for the type of `out`. A value that is
  // not an object raises JSONTypeMismatch, a missing member NoSuchJSONValue.
  static void GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, SharingPtr<JSONValue>& out);
  static void GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, bool& out);
  static void GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, std::int64_t& out);
  static void GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, std::uint32_t& out);
  static void GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, AutoUString<UTF8>& out);
  static void GetMember(const SharingPtr<JSONValue>& value, UTF8Ref name, FileLocation& out);
};

// Byte-wise, unsigned, the shorter name first on a common prefix. Transparent,
// so a lookup by UTF8Ref copies nothing.
struct JSONMemberNameOrder {
  using is_transparent = void;
  bool operator()(UTF8Ref a, UTF8Ref b) const noexcept { return a < b; }
};

class JSONObject : public JSONValue {
public:
  using Members = std::map<CopiedUString<UTF8>, SharingPtr<JSONValue>, JSONMemberNameOrder>;

  JSONObject() = default;
  ~JSONObject() override;

  void Accept(JSONValueVisitor& visitor) const override;
  bool IsObject() const noexcept override { return true; }
  void AddPair(CopiedUString<UTF8> name, SharingPtr<JSONValue> value) override;

  // In ascending byte order of the names.
  const Members& GetMembers() const noexcept { return members_; }
  // The member named exactly `name`, or the null pointer.
  SharingPtr<JSONValue> FindMember(UTF8Ref name) const;

private:
  friend class JSONTreeRelease;
  Members members_;
};

class JSONArray : public JSONValue {
public:
  using Elements = std::vector<SharingPtr<JSONValue>>;

  JSONArray() = default;
  ~JSONArray() override;

  void Accept(JSONValueVisitor& visitor) const override;
  void AddValue(SharingPtr<JSONValue> value) override;

  // In the order they were added.
  const Elements& GetElements() const noexcept { return elements_; }

private:
  friend class JSONTreeRelease;
  Elements elements_;
};

class JSONNull : public JSONValue {
public:
  void Accept(JSONValueVisitor& visitor) const override;
  bool IsNull() const noexcept override { return true; }
};

class JSONBool : public JSONValue {
public:
  explicit JSONBool(bool value) noexcept : value_(value) {}
  void Accept(JSONValueVisitor& visitor) const override;
  bool Value() const noexcept { return value_; }

private:
  bool value_;
};

class JSONFloat : public JSONValue {
public:
  explicit JSONFloat(double value) noexcept : value_(value) {}
  void Accept(JSONValueVisitor& visitor) const override;
  double Value() const noexcept { return value_; }

private:
  double value_;
};

class JSONInteger : public JSONValue {
public:
  explicit JSONInteger(std::int64_t value) noexcept : value_(value) {}
  void Accept(JSONValueVisitor& visitor) const override;
  std::int64_t Value() const noexcept { return value_; }

private:
  std::int64_t value_;
};

// Unescaped UTF-8 text; it may hold NUL bytes (from "\u0000"), so hand it to
// interfaces that stop at NUL only after checking.
class JSONString : public JSONValue {
public:
  explicit JSONString(UTF8Ref text) : text_(text) {}
  explicit JSONString(AutoUString<UTF8>&& text) noexcept : text_(std::move(text)) {}
  void Accept(JSONValueVisitor& visitor) const override;
  const AutoUString<UTF8>& Text() const noexcept { return text_; }

private:
  AutoUString<UTF8> text_;
};

class JSONValueVisitor {
public:
  virtual ~JSONValueVisitor() = default;
  virtual void VisitObject(const JSONObject& value) = 0;
  virtual void VisitArray(const JSONArray& value) = 0;
  virtual void VisitNull(const JSONNull& value) = 0;
  virtual void VisitBool(const JSONBool& value) = 0;
  virtual void VisitFloat(const JSONFloat& value) = 0;
  virtual void VisitInteger(const JSONInteger& value) = 0;
  virtual void VisitString(const JSONString& value) = 0;
};
