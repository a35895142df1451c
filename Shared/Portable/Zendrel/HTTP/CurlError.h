// The failures of the HTTP transfer library. Error carries the code of its
// easy or of its multi interface (the other one 0) and the message "HTTP Error
// {code}: {error}" with the library's detail text appended after ": " when
// there is any.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"

#include <cstdint>

namespace curl {

class Error : public ExceptionPL {
public:
  // A failure of a transfer; moreError is the library's detail text.
  static Error FromEasyCode(std::int32_t easyCode, UTF8Ref moreError);
  static Error FromMultiCode(std::int32_t multiCode);

  std::int32_t GetEasyCode() const noexcept { return easyCode_; }
  std::int32_t GetMultiCode() const noexcept { return multiCode_; }
  // The easy code when there is one, else the multi code.
  std::int32_t GetCode() const noexcept { return easyCode_ != 0 ? easyCode_ : multiCode_; }

private:
  Error(UTF8Ref message, std::int32_t easyCode, std::int32_t multiCode)
      : ExceptionPL(message), easyCode_(easyCode), multiCode_(multiCode) {}

  std::int32_t easyCode_;
  std::int32_t multiCode_;
};

// The texts the messages use for the codes of either interface; codes this
// system does not know read "Unknown error".
UTF8Ref EasyErrorText(std::int32_t easyCode) noexcept;
UTF8Ref MultiErrorText(std::int32_t multiCode) noexcept;

// The library gave no handle, or no message, or refused a header line.
class easy_init_Failed : public DebuggableException {};
class multi_init_Failed : public DebuggableException {};
class multi_info_read_Failed : public DebuggableException {};
class curl_slist_append_Failed : public DebuggableException {};

}  // namespace curl
