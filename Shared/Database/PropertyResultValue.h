// The values of a retrieved property as a computer reported them. A value is
// one line of result text with a failure mark, shared and never changed once
// made; a result holds no value, one value, or a plural list of values, and
// counts as failed when its last value is.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <memory>
#include <string>
#include <vector>

class PropertyResultValue {
public:
  PropertyResultValue(UTF8Ref text, bool isFailure) : text_(text.View()), isFailure_(isFailure) {}

  UTF8Ref Text() const noexcept { return UTF8Ref(text_); }
  bool IsFailure() const noexcept { return isFailure_; }

  friend bool operator==(const PropertyResultValue& a, const PropertyResultValue& b) noexcept {
    return a.isFailure_ == b.isFailure_ && a.text_ == b.text_;
  }

private:
  std::string text_;
  bool isFailure_;
};

using SharedPropertyResultValue = std::shared_ptr<const PropertyResultValue>;

class PropertyResult {
public:
  PropertyResult(std::vector<SharedPropertyResultValue> values, bool isPlural)
      : values_(std::move(values)), isPlural_(isPlural) {}

  const std::vector<SharedPropertyResultValue>& Values() const noexcept { return values_; }
  bool IsPlural() const noexcept { return isPlural_; }
  bool IsFailure() const noexcept { return !values_.empty() && values_.back()->IsFailure(); }

private:
  std::vector<SharedPropertyResultValue> values_;
  bool isPlural_;
};

using SharedPropertyResult = std::shared_ptr<const PropertyResult>;
