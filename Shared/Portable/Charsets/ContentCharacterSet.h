// The content character-set restriction: text an operator supplies for
// content (names, relevance, properties, settings) must be writable in the
// deployment's content character set, or it is refused with a message that
// names the set. Tests of a conversion return a result; only the check raises.
#pragma once

#include "Shared/Portable/Charsets/CharacterSetResult.h"
#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Text/AutoUString.h"

// Operator text the content character set cannot hold. The message is the
// caller's lead sentence and the sentence naming the set; what() stays the
// class name, so the text reaches the operator only where a caller passes it on.
class QDXEncodingRestrictionError : public DebuggableException {
public:
  explicit QDXEncodingRestrictionError(UTF8Ref message) : message_(message) {}

  UTF8Ref Message() const noexcept { return message_.Ref(); }

private:
  AutoUString<UTF8> message_;
};

// Success when the labelled text converts into the target set without loss.
// A target UTF-8 also needs well-formed output. A set the converter library
// does not know gives a failure with the library's code and call; a target
// name over 48 bytes raises ConstDataCapacityExceeded.
CharacterSetResult TestConversion(const AutoUString<IANANamedTextEncoding>& text, UTF8Ref targetName);
CharacterSetResult TestConversion(const AutoUString<IANANamedTextEncoding>& text,
                                  const IANANamedTextEncoding& target);
CharacterSetResult TestConversion(UTF8Ref text, UTF8Ref targetName);

// "This text is restricted to the {set} character set.", the set named with
// its description in parentheses when it has one.
AutoUString<UTF8> ContentCharacterSetMessage(UTF8Ref characterSetName);

// Returns when the UTF-8 text can be written in the content character set;
// otherwise raises QDXEncodingRestrictionError with the lead message followed
// by a space and ContentCharacterSetMessage of the set.
void CheckContentCharacterSet(UTF8Ref text, UTF8Ref leadMessage);
