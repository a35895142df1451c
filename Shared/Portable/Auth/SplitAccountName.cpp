#include "Shared/Portable/Auth/SplitAccountName.h"

#include "Shared/Portable/Ascii/TextOperations.h"

AccountNameParts SplitAccountName(UTF8Ref account) {
  // SplitAtFirst gives {null, null} when the separator does not occur; a found
  // separator leaves `before` pointing into the text even when it is empty.
  if (const TextHalves at = SplitAtFirst(account, "@"); at.before.begin != nullptr)
    return {AutoUString<UTF8>(at.after), AutoUString<UTF8>(at.before)};
  if (const TextHalves slash = SplitAtFirst(account, "\\"); slash.before.begin != nullptr)
    return {AutoUString<UTF8>(slash.before), AutoUString<UTF8>(slash.after)};
  return {AutoUString<UTF8>(), AutoUString<UTF8>(account)};
}
