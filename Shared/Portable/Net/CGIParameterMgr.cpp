#include "Shared/Portable/Net/CGIParameterMgr.h"

#include "Shared/Portable/Ascii/CharacterClass.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/FormDataReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MultipartFormDataReceiver.h"
#include "Shared/Portable/MIME/MultipartMaker.h"
#include "Shared/Portable/MIME/MultipartReceiver.h"
#include "Shared/Portable/Net/HTTPBodySizeLimit.h"
#include "Shared/Portable/Net/URLBuilder.h"
#include "Shared/Portable/Net/URLEncodedPairs.h"
#include "Shared/Portable/Net/URLEncoder.h"
#include "Shared/Portable/Net/URLInfo.h"
#include "Shared/Portable/Numbers/IntegerParsing.h"
#include "Shared/Portable/Pipeline/DataReader.h"
#include "Shared/Portable/Pipeline/DataTee.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

// The name under which a form part's file name is added.
constexpr std::string_view FileNameParameter = "ts__filename";

// Collects a body and refuses it once it passes the limit.
class BoundedBodyReceiver : public DataReceiver {
public:
  BoundedBodyReceiver(std::string& target, std::uint64_t limit) noexcept : target_(target), limit_(limit) {}
  void Start() override { target_.clear(); }
  void Receive(ConstData range) override {
    if (range.Length() > limit_ - target_.size()) throw HTTPBodySizeLimitReached();
    target_.append(range.View());
  }
  void End() override {}

private:
  std::string& target_;
  std::uint64_t limit_;
};

// A form part that also keeps its Content-Type value as text.
class CGIFormPart : public FormDataReceiver {
public:
  DataReceiver& Header(std::uint64_t offset, ConstData name) override {
    DataReceiver& parsed = FormDataReceiver::Header(offset, name);
    if (name.View() != "content-type") return parsed;
    tee_ = std::make_unique<DataTee2>(parsed, typeReceiver_);
    return *tee_;
  }
  UTF8Ref ContentTypeText() const noexcept { return TrimWhitespace(UTF8Ref(typeText_)); }

private:
  std::string typeText_;
  StringReceiver typeReceiver_{typeText_};
  std::unique_ptr<DataTee2> tee_;
};

// One CGIFormPart per part of a multipart/form-data body.
class CGIFormPartsReceiver : public MultipartReceiver {
public:
  std::vector<std::unique_ptr<CGIFormPart>> parts;

  void Start(std::uint64_t) override {}
  LineReceiver& Part(std::uint64_t) override {
    if (parts.size() == MultipartFormDataReceiver::DefaultPartLimit) throw TooManyFormDataParts();
    parts.push_back(std::make_unique<CGIFormPart>());
    messageMaker_.SetTarget(*parts.back());
    return messageMaker_;
  }
  void EndPart(std::uint64_t) override {}
  void End(std::uint64_t) override {}

private:
  MessageMaker messageMaker_;
};

// The boundary parameter of a Content-Type: up to the next ";", quotes removed.
UTF8Ref BoundaryOf(std::string_view contentType) {
  constexpr std::string_view key = "boundary=";
  std::string_view boundary = contentType.substr(contentType.find(key) + key.size());
  boundary = boundary.substr(0, boundary.find(';'));
  UTF8Ref trimmed = TrimWhitespace(UTF8Ref(boundary));
  boundary = trimmed.View();
  if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
    boundary = boundary.substr(1, boundary.size() - 2);
  return UTF8Ref(boundary);
}

// Every byte but CR and LF.
const CharacterClass& ParameterTextSet() noexcept {
  static const CharacterClass set = CharacterClass().Add('\r').Add('\n').Complement();
  return set;
}

}  // namespace

URLParameterNotFound::URLParameterNotFound(UTF8Ref name)
    : NonDumpableExceptionPL(FormatUString("Parameter \"{param}\" not found.", name)) {}

MoreThanOneURLValue::MoreThanOneURLValue(UTF8Ref name)
    : NonDumpableExceptionPL(
          FormatUString("More than one value exists for parameter \"{param}\" when only one was expected.", name)) {}

CGIParameter::CGIParameter(UTF8Ref name, UTF8Ref firstValue) : name_(name) { values_.emplace_back(firstValue); }

void CGIParameter::AddValue(UTF8Ref value) { values_.emplace_back(value); }

void CGIParameter::SetContentType(UTF8Ref contentType) { contentType_.Assign(contentType); }

UTF8Ref CGIParameter::GetValue() const {
  if (values_.size() > 1) throw MoreThanOneURLValue(name_);
  return values_.empty() ? UTF8Ref() : values_.front().Ref();
}

bool CGIParameter::GetBool() const {
  const std::string_view value = GetValue().View();
  return !(value.empty() || value == "0" || value == "false");
}

std::int64_t CGIParameter::GetInt64() const { return ParseSigned64(GetValue()); }
std::int32_t CGIParameter::GetInt32() const { return ParseSigned32(GetValue()); }
std::uint32_t CGIParameter::GetUInt32() const { return ParseUnsigned32(GetValue()); }

CGIParameterMgr::CGIParameterMgr(const URLInfo& url) {
  if (url.HasQuery()) LoadBody(url.GetQuery(), UTF8Ref());
  URLBuilder withoutQuery(url);
  withoutQuery.ClearQuery();
  urlWithoutQuery_ = withoutQuery.GetURL();
}

CGIParameterMgr::CGIParameterMgr(DataReader& body, UTF8Ref contentType)
    : CGIParameterMgr(body, contentType, GetHTTPBodySizeLimit()) {}

CGIParameterMgr::CGIParameterMgr(DataReader& body, UTF8Ref contentType, std::uint64_t bodySizeLimit) {
  std::string text;
  BoundedBodyReceiver receiver(text, bodySizeLimit);
  DataReader::CopyTo(body, receiver);
  LoadBody(UTF8Ref(text), contentType);
}

void CGIParameterMgr::LoadBody(UTF8Ref text, UTF8Ref contentType) {
  parameters_.clear();
  const std::string_view type = contentType.View();
  if (type.find("multipart/form-data") != std::string_view::npos && type.find("boundary=") != std::string_view::npos)
    LoadMultipart(text, BoundaryOf(type));
  else
    LoadURLEncoded(text);
}

void CGIParameterMgr::LoadURLEncoded(UTF8Ref text) {
  std::string_view view = text.View();
  if (view.ends_with("\r\n")) view.remove_suffix(2);
  if (!IsURLEncodedWithin(ConstData(view), ParameterTextSet())) throw InvalidParameterString();
  for (const auto& [name, value] : SplitURLEncodedPairs(UTF8Ref(view)))
    if (!value.Empty()) Add(CGIParameter(name, value));
}

void CGIParameterMgr::LoadMultipart(UTF8Ref text, UTF8Ref boundary) {
  CGIFormPartsReceiver receiver;
  MultipartMaker maker;
  LineMaker lines(maker.Init(boundary.AsData(), receiver));
  DataReceiver::ReceiveAll(lines, text.AsData());
  const std::string_view body = text.View();
  for (const auto& part : receiver.parts) {
    if (!part->FileName().Empty()) Add(CGIParameter(FileNameParameter, part->FileName()));
    // Field values are text: their line breaks become single LFs.
    std::string value(body.substr(part->DataStart(), part->DataEnd() - part->DataStart()));
    std::erase(value, '\r');
    if (value.empty()) continue;
    CGIParameter parameter(part->Name(), UTF8Ref(value));
    parameter.SetContentType(part->ContentTypeText());
    Add(parameter);
  }
}

void CGIParameterMgr::Add(const CGIParameter& parameter) {
  const auto found = parameters_.find(parameter.Name().View());
  if (found == parameters_.end()) {
    parameters_.emplace(std::string(parameter.Name().View()), parameter);
    return;
  }
  for (const auto& value : parameter.Values()) found->second.AddValue(value);
}

const CGIParameter* CGIParameterMgr::Find(UTF8Ref name) const {
  const auto found = parameters_.find(name.View());
  return found == parameters_.end() ? nullptr : &found->second;
}

bool CGIParameterMgr::Has(UTF8Ref name) const { return Find(name) != nullptr; }

const CGIParameter& CGIParameterMgr::Get(UTF8Ref name) const {
  const CGIParameter* parameter = Find(name);
  if (parameter == nullptr) throw URLParameterNotFound(name);
  return *parameter;
}

const CGIParameter& CGIParameterMgr::GetOrEmpty(UTF8Ref name) const {
  static const CGIParameter empty;
  const CGIParameter* parameter = Find(name);
  return parameter != nullptr ? *parameter : empty;
}

UTF8Ref CGIParameterMgr::GetValue(UTF8Ref name) const { return Get(name).GetValue(); }
UTF8Ref CGIParameterMgr::GetOptionalValue(UTF8Ref name) const { return GetOrEmpty(name).GetValue(); }
bool CGIParameterMgr::GetBool(UTF8Ref name) const { return Get(name).GetBool(); }
std::int64_t CGIParameterMgr::GetInt64(UTF8Ref name) const { return Get(name).GetInt64(); }
std::uint32_t CGIParameterMgr::GetUInt32(UTF8Ref name) const { return Get(name).GetUInt32(); }

bool CGIParameterMgr::GetBoolOr(UTF8Ref name, bool defaultValue) const {
  const CGIParameter* parameter = Find(name);
  return parameter != nullptr ? parameter->GetBool() : defaultValue;
}

std::int64_t CGIParameterMgr::GetInt64Or(UTF8Ref name, std::int64_t defaultValue) const {
  const CGIParameter* parameter = Find(name);
  return parameter != nullptr ? parameter->GetInt64() : defaultValue;
}

std::int32_t CGIParameterMgr::GetInt32Or(UTF8Ref name, std::int32_t defaultValue) const {
  const CGIParameter* parameter = Find(name);
  return parameter != nullptr ? parameter->GetInt32() : defaultValue;
}

std::uint32_t CGIParameterMgr::GetUInt32Or(UTF8Ref name, std::uint32_t defaultValue) const {
  const CGIParameter* parameter = Find(name);
  return parameter != nullptr ? parameter->GetUInt32() : defaultValue;
}

AutoUString<UTF8> CGIParameterMgr::TakeValue(UTF8Ref name) {
  AutoUString<UTF8> value(GetValue(name));
  Remove(name);
  return value;
}

bool CGIParameterMgr::Remove(UTF8Ref name) {
  const auto found = parameters_.find(name.View());
  if (found == parameters_.end()) return false;
  parameters_.erase(found);
  return true;
}
