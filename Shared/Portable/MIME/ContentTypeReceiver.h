// Parses a Content-Type value, fed through a StructuredFieldMaker, into a
// media type code and the parameters the system reads (boundary, type,
// charset, protocol, micalg). The grammar is type "/" subtype, then any number
// of ";" name "=" value; other specials raise InvalidMIMEData. Values longer
// than their buffers are cut without error.
#pragma once

#include "Shared/Portable/Codecs/BufferFiller.h"
#include "Shared/Portable/MIME/HashAlgorithmReceiver.h"
#include "Shared/Portable/MIME/MediaTypes.h"
#include "Shared/Portable/MIME/StructuredFieldReceiver.h"
#include "Shared/Portable/Pipeline/FillBuffer.h"

#include <cstddef>
#include <cstdint>
#include <set>

class ContentTypeReceiver : public StructuredFieldReceiver {
public:
  static constexpr std::size_t WordCapacity = 80;
  static constexpr std::size_t BoundaryCapacity = 80;
  static constexpr std::size_t TypeCapacity = 80;
  static constexpr std::size_t CharsetCapacity = 40;
  static constexpr std::size_t ProtocolCapacity = 80;

  ContentTypeReceiver() noexcept;
  // The buffers are bound to this object's own storage.
  ContentTypeReceiver(const ContentTypeReceiver&) = delete;
  ContentTypeReceiver& operator=(const ContentTypeReceiver&) = delete;

  // Forgets every value; the type becomes the given code until a value is
  // parsed. Owners call it with the type a message has when it names none.
  void Reset(std::uint32_t defaultSubtype);

  // Reset to text/plain: a parsed value starts from there.
  void Start() override;
  void Special(unsigned char c) override;
  DataReceiver& Atom() override;
  void End() override;
  // The receiver of a parameter's value; the name is lower case.
  DataReceiver& Parameter(ConstData name);

  std::uint32_t MediaType() const noexcept { return mediaType_; }
  // The full code, e.g. MediaTypes::MultipartSigned.
  std::uint32_t MediaSubtype() const noexcept { return mediaSubtype_; }
  ConstData Boundary() const noexcept { return boundary_.fill.Filled(); }
  ConstData TypeParameter() const noexcept { return type_.fill.Filled(); }
  ConstData Protocol() const noexcept { return protocol_.fill.Filled(); }
  // Lower case; "iso-8859-1" when the value named none.
  ConstData Charset() const noexcept;
  std::set<int> Micalg() const { return micalg_; }

private:
  template <std::size_t N>
  struct Slot {
    std::uint8_t bytes[N] = {};
    FillBuffer fill{MutableData(bytes, N)};
    void Clear() noexcept { fill.cursor = fill.start; }
  };

  // Completes the special seen before the current one.
  void CompleteSpecial();
  DataReceiver& Collect(FillBuffer& buffer, DataFilter& filter);

  std::uint32_t mediaType_ = 0;
  std::uint32_t mediaSubtype_ = 0;
  Slot<WordCapacity> word_;
  unsigned char lastSpecial_ = ' ';
  Slot<BoundaryCapacity> boundary_;
  Slot<TypeCapacity> type_;
  Slot<CharsetCapacity> charset_;
  Slot<ProtocolCapacity> protocol_;
  std::set<int> micalg_;
  BufferFiller filler_;
  HashAlgorithmReceiver micalgReceiver_{micalg_};
};
