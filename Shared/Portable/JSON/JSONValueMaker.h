// Builds a JSONValue tree from the events of a JSONParser: containers are
// filled as their members arrive and the one completed top value is the
// result. A maker serves one document; ask GetValue once the parser has ended.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/JSON/JSONReceiver.h"
#include "Shared/Portable/JSON/JSONValue.h"

#include <vector>

// No value was completed, or an event came where no open container takes it.
class NoJSONValue : public DebuggableException {};

class JSONValueMaker : public JSONReceiver {
public:
  JSONValueMaker();
  ~JSONValueMaker() override;

  // The document's value, shared with nothing but the caller's copies.
  SharingPtr<JSONValue> GetValue() const;

  void StartDocument() override {}
  void EndDocument() override {}
  void StartObject() override;
  void EndObject() override;
  void StartArray() override;
  void EndArray() override;
  void StartMemberName() override;
  void EndMemberName() override;
  void StartString() override;
  void EndString() override;
  void Text(UTF8Ref text) override;
  void Integer(std::int64_t value) override;
  void Float(double value) override;
  void Bool(bool value) override;
  void Null() override;

private:
  void Add(SharingPtr<JSONValue> value);
  void CloseContainer();

  // The member name or string being read.
  AutoUString<UTF8> text_;
  // Names of members whose values are still being read, innermost last.
  std::vector<CopiedUString<UTF8>> names_;
  // The open containers, outermost first; the result once the document ends.
  std::vector<SharingPtr<JSONValue>> values_;
};
