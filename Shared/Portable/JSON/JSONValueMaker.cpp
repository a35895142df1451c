#include "Shared/Portable/JSON/JSONValueMaker.h"

#include <utility>

JSONValueMaker::JSONValueMaker() = default;
JSONValueMaker::~JSONValueMaker() = default;

SharingPtr<JSONValue> JSONValueMaker::GetValue() const {
  if (values_.empty()) throw NoJSONValue();
  return values_.back();
}

void JSONValueMaker::StartObject() { values_.push_back(SharingPtr<JSONValue>(new JSONObject())); }
void JSONValueMaker::StartArray() { values_.push_back(SharingPtr<JSONValue>(new JSONArray())); }
void JSONValueMaker::EndObject() { CloseContainer(); }
void JSONValueMaker::EndArray() { CloseContainer(); }

void JSONValueMaker::CloseContainer() {
  if (values_.empty()) throw NoJSONValue();
  SharingPtr<JSONValue> container = std::move(values_.back());
  values_.pop_back();
  Add(std::move(container));
}

void JSONValueMaker::StartMemberName() { text_.Clear(); }
void JSONValueMaker::StartString() { text_.Clear(); }
void JSONValueMaker::Text(UTF8Ref text) { text_.Append(text); }

void JSONValueMaker::EndMemberName() {
  names_.emplace_back(text_);
  text_.Clear();
}

void JSONValueMaker::EndString() { Add(SharingPtr<JSONValue>(new JSONString(std::move(text_)))); }

void JSONValueMaker::Integer(std::int64_t value) { Add(SharingPtr<JSONValue>(new JSONInteger(value))); }
void JSONValueMaker::Float(double value) { Add(SharingPtr<JSONValue>(new JSONFloat(value))); }
void JSONValueMaker::Bool(bool value) { Add(SharingPtr<JSONValue>(new JSONBool(value))); }
void JSONValueMaker::Null() { Add(SharingPtr<JSONValue>(new JSONNull())); }

void JSONValueMaker::Add(SharingPtr<JSONValue> value) {
  if (values_.empty()) {
    values_.push_back(std::move(value));
    return;
  }
  JSONValue& top = *values_.back();
  if (!top.IsObject()) {
    top.AddValue(std::move(value));
    return;
  }
  if (names_.empty()) throw NoJSONValue();
  top.AddPair(std::move(names_.back()), std::move(value));
  names_.pop_back();
}
