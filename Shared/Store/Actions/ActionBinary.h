// The binary form of an action in the server data API's row streams: every
// item in a fixed order, without names or a length for the record, integers
// little-endian. Flags that say a later item is meaningless do not skip it;
// only optional items do. The reporting server and the console read this
// layout byte for byte.
#pragma once

class Action;
class ActionSettings;
class DataWriter;

// Targeting, issuer, identity, kind and stop data, relevance, source, the
// settings, reference time, success criteria, script, parameters, flags,
// middle actions, dependencies, date range, expiration, domain, the last two
// flags and the MIME fields. The delay is not part of the form.
void WriteActionBinary(DataWriter& writer, const Action& action);
// The lock block, the pre-action message, the user requirement, the time
// window and constraints, reapply and retry, temporal distribution, the
// running message, the post-action step and the offer; time offsets in
// microseconds from the action's reference time.
void WriteActionSettingsBinary(DataWriter& writer, const ActionSettings& settings);

// One row of ServerDataRowReceiver<Action>.
void WriteServerDataRow(DataWriter& writer, const Action& action);
// Refuses an untargeted action (RequirementFailure) before its row marker, so
// that the stream never carries half a row.
void CheckServerDataRow(const Action& action);
