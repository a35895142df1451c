#include "Shared/Sites/Results/ValueList.h"

#include "Shared/Portable/Net/URLDecoder.h"

#include <string_view>
#include <utility>

SharedResultValue MakeResultValue(UTF8Ref text, bool failed, bool decode) {
  const std::string_view view = text.View();
  const bool undefinedOperator =
      failed && view.starts_with("The operator \"") && view.ends_with("\" is not defined.");
  const bool userDefined = failed && view.starts_with("User-defined error: ");
  AutoUString<UTF8> stored = decode ? URLDecode(text.AsData()) : AutoUString<UTF8>(text);
  return std::make_shared<const ResultValue>(std::move(stored), failed, undefinedOperator, userDefined);
}

ValueList::ValueList(SharedResultValue value, bool isPlural)
    : multiple_(false), single_(std::move(value)), isPlural_(isPlural) {
  TakeFlags(single_);
}

ValueList::ValueList(std::vector<SharedResultValue> values)
    : multiple_(true), values_(std::move(values)), isPlural_(true) {
  if (!values_.empty()) TakeFlags(values_.back());
}

void ValueList::TakeFlags(const SharedResultValue& value) noexcept {
  if (!value) return;
  isError_ = value->IsError();
  isUndefinedOperator_ = value->IsUndefinedOperator();
  isUserDefinedError_ = value->IsUserDefinedError();
}

std::size_t ValueList::Count() const noexcept {
  if (multiple_) return values_.size() - (isError_ ? 1 : 0);
  return single_ && !isError_ ? 1 : 0;
}

UTF8Ref ValueList::At(std::size_t index) const {
  if (multiple_) {
    const SharedResultValue& value = values_.at(index);
    return value ? value->Text() : UTF8Ref();
  }
  return single_ ? single_->Text() : UTF8Ref();
}

UTF8Ref ValueList::Front() const { return At(0); }
