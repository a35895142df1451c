// A computer's answer to one property: its result texts, or an error. Values
// are immutable and shared between lists (and threads) by reference count; a
// list itself belongs to one thread. In a failed answer the last value is the
// error text and does not count as a result.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstddef>
#include <memory>
#include <vector>

class ResultValue {
public:
  ResultValue(AutoUString<UTF8> text, bool isError, bool isUndefinedOperator, bool isUserDefinedError)
      : text_(std::move(text)),
        isError_(isError),
        isUndefinedOperator_(isUndefinedOperator),
        isUserDefinedError_(isUserDefinedError) {}

  UTF8Ref Text() const noexcept { return text_.Ref(); }
  // The error text of a failed evaluation.
  bool IsError() const noexcept { return isError_; }
  // An error "The operator \"...\" is not defined.".
  bool IsUndefinedOperator() const noexcept { return isUndefinedOperator_; }
  // An error "User-defined error: ...".
  bool IsUserDefinedError() const noexcept { return isUserDefinedError_; }

private:
  AutoUString<UTF8> text_;
  bool isError_;
  bool isUndefinedOperator_;
  bool isUserDefinedError_;
};

using SharedResultValue = std::shared_ptr<const ResultValue>;

// The error kinds are read from the text as given, and only for a failed
// value; with `decode` the stored text has its %XX escapes decoded.
SharedResultValue MakeResultValue(UTF8Ref text, bool failed, bool decode);

class ValueList {
public:
  // One value or none; the flags come from the value.
  ValueList(SharedResultValue value, bool isPlural);
  // A plural answer; the flags come from the last value.
  explicit ValueList(std::vector<SharedResultValue> values);

  // The results, the error text of a failed answer not counted.
  std::size_t Count() const noexcept;
  // The text of the value at the index (std::out_of_range beyond the list);
  // a single-value list gives its value whatever the index, an empty one an
  // empty text.
  UTF8Ref At(std::size_t index) const;
  UTF8Ref Front() const;

  bool IsPlural() const noexcept { return isPlural_; }
  bool IsError() const noexcept { return isError_; }
  bool IsUndefinedOperator() const noexcept { return isUndefinedOperator_; }
  bool IsUserDefinedError() const noexcept { return isUserDefinedError_; }

private:
  void TakeFlags(const SharedResultValue& value) noexcept;

  bool multiple_;
  SharedResultValue single_;
  std::vector<SharedResultValue> values_;
  bool isPlural_;
  bool isError_ = false;
  bool isUndefinedOperator_ = false;
  bool isUserDefinedError_ = false;
};
