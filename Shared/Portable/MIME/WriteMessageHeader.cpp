#include "Shared/Portable/MIME/WriteMessageHeader.h"

#include "Shared/Portable/Charsets/CodePageConversion.h"
#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Codecs/DataFilterer.h"
#include "Shared/Portable/Lines/LineReceiver.h"
#include "Shared/Portable/MIME/MessageReceiver.h"
#include "Shared/Portable/Pipeline/DataReceiver.h"

#include <string_view>

namespace {

ConstData NameOf(const char* name) { return ConstData(std::string_view(name)); }

ConstData BytesOf(const AutoUString<IANANamedTextEncoding>& text) {
  return ConstData(text.Begin(), text.Length());
}

}  // namespace

void WriteMessageHeader(MessageReceiver& receiver, std::uint64_t headerOffset, ConstData name, ConstData value,
                        std::uint64_t endOffset) {
  DataReceiver::ReceiveAll(receiver.Header(headerOffset, name), value);
  receiver.EndHeader(endOffset);
}

void WriteMessageHeader(MessageReceiver& receiver, ConstData name, ConstData value) {
  WriteMessageHeader(receiver, 0, name, value, 0);
}

void WriteMessageHeader(MessageReceiver& receiver, const char* name, ConstData value) {
  WriteMessageHeader(receiver, 0, NameOf(name), value, 0);
}

void WriteMessageHeader(MessageReceiver& receiver, const char* name, UTF8Ref value) {
  WriteMessageHeader(receiver, 0, NameOf(name), value.AsData(), 0);
}

void WriteMessageHeader(MessageReceiver& receiver, const char* name,
                        const AutoUString<IANANamedTextEncoding>& value) {
  WriteMessageHeader(receiver, 0, NameOf(name), BytesOf(value), 0);
}

void WriteMessageHeader(MessageReceiver& receiver, const char* name, ConstData value, DataFilter& filter) {
  ReceiveAllFiltered(receiver.Header(0, NameOf(name)), value, filter);
  receiver.EndHeader(0);
}

void WriteMessageHeader(MessageReceiver& receiver, const char* name,
                        const AutoUString<IANANamedTextEncoding>& value, DataFilter& filter) {
  WriteMessageHeader(receiver, name, BytesOf(value), filter);
}

void WriteMessageHeader(MessageReceiver& receiver, const char* name, std::initializer_list<ConstData> pieces) {
  DataReceiver::ReceiveAllPieces(receiver.Header(0, NameOf(name)), pieces);
  receiver.EndHeader(0);
}

void WriteMessageHeaderInLocalCodePage(MessageReceiver& receiver, const char* name, ConstData utf8Value) {
  const AutoUString<Local8Bit> value = ConvertUTF8ToLocal8Bit(UTF8Ref::FromData(utf8Value));
  WriteMessageHeader(receiver, 0, NameOf(name), ConstData(value.Begin(), value.Length()), 0);
}

void WriteEmptyMessageBody(MessageReceiver& receiver, std::uint64_t offset) {
  LineReceiver& body = receiver.Body(offset);
  body.Start(offset);
  body.End(offset);
}
