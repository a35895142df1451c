// The decoders of a part's Content-Transfer-Encoding, kept side by side so a
// reader can bind the one a part names without allocating. The returned line
// receiver takes the part's body lines; the bytes reach the target.
#pragma once

#include "Shared/Portable/Lines/LineFlattener.h"
#include "Shared/Portable/MIME/Base64DecodingDataMaker.h"
#include "Shared/Portable/MIME/QuotedPrintableLineMaker.h"

class DataReceiver;

class TransferDecoderSet {
public:
  TransferDecoderSet() noexcept = default;
  // The decoders point at each other.
  TransferDecoderSet(const TransferDecoderSet&) = delete;
  TransferDecoderSet& operator=(const TransferDecoderSet&) = delete;

  // "base64" and "quoted-printable" (ASCII case and surrounding blanks
  // ignored) decode; any other encoding, "7bit", "8bit" and none among them,
  // passes the lines on joined by CR LF. Valid until the next call.
  LineReceiver& SelectTransferDecoder(ConstData encoding, DataReceiver& target);

private:
  QuotedPrintableLineMaker quotedPrintable_;
  Base64DecodingDataMaker base64_;
  LineFlattener flattener_;
};
