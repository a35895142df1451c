#include "Shared/Portable/Charsets/ContentCharacterSet.h"

#include "Shared/Portable/Charsets/EncodingNames.h"
#include "Shared/Portable/Charsets/ICUConverter.h"
#include "Shared/Portable/Charsets/TextEncodings.h"
#include "Shared/Portable/Formatting/FormatUString.h"
#include "Shared/Portable/Text/TextExceptions.h"

CharacterSetResult TestConversion(const AutoUString<IANANamedTextEncoding>& text, UTF8Ref targetName) {
  try {
    ICUConverter source(text.EncodingRecord(), InvalidCharacterAction::Stop);
    ICUConverter target(targetName, InvalidCharacterAction::Stop);
    if (targetName.Length() > IANANamedTextEncoding::Capacity()) throw ConstDataCapacityExceeded();
    AutoUString<IANANamedTextEncoding> converted;
    CharacterSetResult result = source.Convert(text, target, converted);
    // A UTF-8 target's output is UTF-8 whatever alias its copied label
    // carries, so its bytes are validated as they are.
    if (result.IsSuccess() && target.IsUTF8()) result = CharacterSetResult::ValidateUTF8(converted.Ref().AsData());
    return result;
  } catch (const ICUResult& failure) {
    return CharacterSetResult(static_cast<std::int32_t>(failure.Code()), failure.CallName());
  }
}

CharacterSetResult TestConversion(const AutoUString<IANANamedTextEncoding>& text,
                                  const IANANamedTextEncoding& target) {
  return TestConversion(text, target.Name());
}

CharacterSetResult TestConversion(UTF8Ref text, UTF8Ref targetName) {
  const AutoUString<IANANamedTextEncoding> labelled(UStringRef<IANANamedTextEncoding>::FromData(text.AsData()),
                                                    UTF8TextEncoding());
  return TestConversion(labelled, targetName);
}

AutoUString<UTF8> ContentCharacterSetMessage(UTF8Ref characterSetName) {
  const UTF8Ref description = EncodingDescription(characterSetName);
  AutoUString<UTF8> setName(characterSetName);
  if (!description.Empty()) {
    setName.Append(UTF8Ref(" ("));
    setName.Append(description);
    setName.Append(UTF8Ref(")"));
  }
  return FormatUString("This text is restricted to the {setName} character set.", setName);
}

void CheckContentCharacterSet(UTF8Ref text, UTF8Ref leadMessage) {
  if (TestConversion(text, ContentCharacterSetName()).IsSuccess()) return;
  AutoUString<UTF8> message(leadMessage);
  const AutoUString<UTF8> restriction = ContentCharacterSetMessage(ContentCharacterSetName());
  message.Append(FormatUString(" {invalidEncodingMessage}", restriction).Ref());
  throw QDXEncodingRestrictionError(message.Ref());
}
