// Splits a multipart/form-data body into FormDataReceiver records, one per
// part, in a list the caller owns: put it behind a MultipartMaker, push the
// whole body, then read each part's names, type and data range from the list.
// A body of more than the part limit (DefaultPartLimit unless given) raises
// TooManyFormDataParts when the part after the last allowed one begins.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/MIME/FormDataReceiver.h"
#include "Shared/Portable/MIME/MessageMaker.h"
#include "Shared/Portable/MIME/MultipartReceiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A form body has more parts than the limit.
class TooManyFormDataParts : public DebuggableException {};

class MultipartFormDataReceiver : public MultipartReceiver {
public:
  using FormParts = std::vector<std::unique_ptr<FormDataReceiver>>;

  static constexpr std::size_t DefaultPartLimit = 1000;

  explicit MultipartFormDataReceiver(std::size_t partLimit = DefaultPartLimit,
                                     std::uint64_t headerLimit = FormDataReceiver::DefaultHeaderLimit) noexcept
      : partLimit_(partLimit), headerLimit_(headerLimit) {}
  // The message maker points at the list's records.
  MultipartFormDataReceiver(const MultipartFormDataReceiver&) = delete;
  MultipartFormDataReceiver& operator=(const MultipartFormDataReceiver&) = delete;

  // The list that receives one record per part; set it before Start. Records
  // are appended to what the list holds.
  void SetTarget(FormParts& list) noexcept { parts_ = &list; }

  void Start(std::uint64_t offset) override;
  // Each part is parsed as a message into a new record.
  LineReceiver& Part(std::uint64_t offset) override;
  void EndPart(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

private:
  MessageMaker messageMaker_;
  FormParts* parts_ = nullptr;
  std::size_t partCount_ = 0;  // of the current body
  std::size_t partLimit_;
  std::uint64_t headerLimit_;
};
