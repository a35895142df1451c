// Typed reads of the relay-style client settings ("_{app}_{mod}_{var}" in the
// process-wide client section store) with a default for what is absent.
// A stored number out of range or malformed is repaired: the corrected value
// is written back, so the next read finds it. No reader creates a setting.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>

class FileLocation;

// Whether the setting exists; the text is left as it was when it does not.
bool ReadClientSettingText(UTF8Ref name, AutoUString<UTF8>& text);

// Leading blanks are skipped and a zero byte ends the text. A number above the
// maximum becomes the maximum, one below the minimum the minimum, and any
// other character (a blank after a digit too) gives the default; each of these
// is written back as plain decimal digits. An empty or blank text gives the
// default and writes nothing. False when the setting does not exist (the
// number is then the default); otherwise true, or the result of the write
// when a repair was written.
bool ReadClientSettingNumber(UTF8Ref name, std::uint32_t minimum, std::uint32_t maximum, std::uint32_t defaultValue,
                             std::uint32_t& number);

// The number read with the range 0 to 1; true when it was read (and repaired
// where needed), false with the default otherwise.
bool ReadClientSettingBool(UTF8Ref name, bool defaultValue, bool& flag);

// The stored location, or the default when the setting does not exist.
bool ReadClientSettingLocation(UTF8Ref name, const FileLocation& defaultValue, FileLocation& location);
