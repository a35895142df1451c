#include "Shared/Portable/MIME/HeaderTranscoder.h"

#include "Shared/Portable/Charsets/TextEncodings.h"

void HeaderTranscoder::Start() { text_ = AutoUString<UTF8>(); }

DataReceiver& HeaderTranscoder::PlainText() {
  converter_.emplace(defaultCharacterSet_ ? *defaultCharacterSet_ : SystemTextEncoding(),
                     InvalidCharacterAction::Substitute);
  return collector_;
}

DataReceiver& HeaderTranscoder::CharsetText(ConstData charsetName) {
  // Opened here, so that an unusable name fails before any byte of the run.
  const IANANamedTextEncoding encoding(UTF8Ref::FromData(charsetName));
  converter_.emplace(encoding, InvalidCharacterAction::Substitute);
  return collector_;
}

void HeaderTranscoder::End() {}

void HeaderTranscoder::RunCollector::Start() { owner_.run_.clear(); }

void HeaderTranscoder::RunCollector::Receive(ConstData range) { owner_.run_.append(range.View()); }

void HeaderTranscoder::RunCollector::End() {
  AutoUString<UTF8> converted;
  const CharacterSetResult result = owner_.converter_->ToUTF8(ConstData(owner_.run_), converted);
  if (!result.IsSuccess()) throw result;
  owner_.text_.Append(converted.Ref());
}
