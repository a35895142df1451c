// Action settings read back from the fields of a stored action. The form
// carries the version that wrote it in "CreationORVVersion"; a form without it,
// or older than 7.0.0.0, has its legacy delays converted after reading.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Store/Actions/ActionSettings.h"

class DatabaseObject;
struct DateTime;

class UnknownActiveUserRequirement : public DebuggableException {};
class UnknownActiveUserType : public DebuggableException {};
class UnknownActionDeadlineBehavior : public DebuggableException {};

// Rebuilds the settings from the object's fields over the values `settings`
// holds (normally the defaults) and sets `referenceTime` to the stored
// reference time, else to `defaultReferenceTime`. A named value outside its
// list or a number that does not parse stops the read with its failure; the
// settings are then partly filled.
void ReadActionSettingsFields(ActionSettings& settings, DateTime& referenceTime, const DatabaseObject& object,
                              const DateTime& defaultReferenceTime);

// The legacy postponement and timeout delays turned into deadline behaviours
// and intervals.
void ApplyLegacyDelays(ActionSettings& settings) noexcept;

// The user groups of a stored "UIGroupConstraintsDocument"; an unknown group
// element is a RequirementFailure.
std::vector<UserRequirementEntry> ParseUIGroupConstraintsDocument(UTF8Ref text);
