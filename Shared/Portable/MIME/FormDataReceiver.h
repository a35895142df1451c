// Records one part of a multipart/form-data body, parsed as a message: its
// field name, file name and content type from the part's header fields, and
// the byte range of its data in the body. The data is not copied: read it from
// the stored body by its range. The file name is the sender's text.
//
// A part's header section, from its first byte to the empty line, may be at
// most the header limit long (DefaultHeaderLimit unless given); a longer one
// raises FormDataHeaderTooLarge while the bytes arrive.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/MIME/ContentDispositionReceiver.h"
#include "Shared/Portable/MIME/ContentTypeReceiver.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/MIME/StructuredFieldMaker.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <cstdint>

// A form part's header section is longer than the limit.
class FormDataHeaderTooLarge : public DebuggableException {};

class FormDataReceiver : public MessageReceiver {
public:
  static constexpr std::uint64_t DefaultHeaderLimit = 16 * 1024;

  explicit FormDataReceiver(std::uint64_t headerLimit = DefaultHeaderLimit) noexcept;
  // The tokeniser and the value guard point into this object.
  FormDataReceiver(const FormDataReceiver&) = delete;
  FormDataReceiver& operator=(const FormDataReceiver&) = delete;

  void Start(std::uint64_t offset) override;
  // Content-Disposition and Content-Type are parsed; other fields are dropped.
  DataReceiver& Header(std::uint64_t offset, ConstData name) override;
  void EndHeader(std::uint64_t offset) override;
  // The data begins here; its lines are not kept.
  LineReceiver& Body(std::uint64_t offset) override;
  void End(std::uint64_t offset) override;

  UTF8Ref Name() const noexcept { return disposition_.Name(); }
  // As sent: it may hold "/" or "..", or be empty.
  UTF8Ref FileName() const noexcept { return disposition_.FileName(); }
  // text/plain when the part names no type.
  const ContentTypeReceiver& ContentType() const noexcept { return contentType_; }
  const ContentDispositionReceiver& Disposition() const noexcept { return disposition_; }
  // The part's data is [DataStart, DataEnd) of the body.
  std::uint64_t DataStart() const noexcept { return dataStart_; }
  std::uint64_t DataEnd() const noexcept { return dataEnd_; }

private:
  // Passes a header value on while it stays within what is left of the limit,
  // so an overlong section is refused as it arrives.
  class BoundedValue : public DataReceiver {
  public:
    void Start() override;
    void Receive(ConstData range) override;
    void End() override;

    DataReceiver* target = nullptr;
    std::uint64_t room = 0;
  };

  // The header section up to offset must fit the limit.
  void CheckHeaderSize(std::uint64_t offset) const;
  DataReceiver& ParseInto(StructuredFieldReceiver& receiver);
  // The value of the field whose line begins at offset, guarded.
  DataReceiver& Bound(std::uint64_t offset, DataReceiver& value);

  ContentTypeReceiver contentType_;
  ContentDispositionReceiver disposition_;
  std::uint64_t dataStart_ = 0;
  std::uint64_t dataEnd_ = 0;
  StructuredFieldMaker fieldMaker_;
  BoundedValue boundedValue_;
  std::uint64_t partStart_ = 0;
  std::uint64_t headerLimit_;
};
