#include "Shared/Portable/MIME/TransferDecoderSet.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/TextOperations.h"

LineReceiver& TransferDecoderSet::SelectTransferDecoder(ConstData encoding, DataReceiver& target) {
  const UTF8Ref name = TrimWhitespace(UTF8Ref::FromData(encoding));
  if (EqualsIgnoringCase(name, UTF8Ref("base64"))) {
    base64_.SetTarget(target);
    return base64_;
  }
  flattener_.Init(ConstData("\r\n"), target);
  if (EqualsIgnoringCase(name, UTF8Ref("quoted-printable"))) {
    quotedPrintable_.SetTarget(flattener_);
    return quotedPrintable_;
  }
  return flattener_;
}
