// Column groups that several tables of the server database share, so that a
// group is described once. A group keeps its columns' order: each table's
// rendered script depends on it, so a helper only ever appends whole groups.
#pragma once

#include "Shared/Database/Schema/SchemaTable.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// The parts one after the other.
std::vector<SchemaColumn> JoinColumns(std::initializer_list<std::vector<SchemaColumn>> parts);

// Whether ManyVersion has DEFAULT (0) on the table.
enum class ManyVersionDefault : bool { None, Zero };

// The table's own columns followed by the columns of a row that travels
// between root servers: Sequence, ManyVersion VARBINARY(manyVersionLength),
// OriginServerID and OriginSequence.
std::vector<SchemaColumn> WithReplication(ManyVersionDefault manyVersionDefault, std::vector<SchemaColumn> columns,
                                          std::uint32_t manyVersionLength = 512);
// The table's own columns followed by Sequence, OriginServerID and
// OriginSequence: a row that travels without a ManyVersion.
std::vector<SchemaColumn> WithOrigin(std::vector<SchemaColumn> columns);

// A comment table: the key columns of what is commented on, followed by the
// comment's time, author and text, IsDeleted, the origin columns and RowID.
std::vector<SchemaColumn> CommentColumns(std::vector<SchemaColumn> subjectKey);

// The users and groups that an action (or an action's preset settings) runs
// as: the key columns of what they belong to, followed by RowID, Type, Name,
// SID and the change stamp.
std::vector<SchemaColumn> UserGroupColumns(std::vector<SchemaColumn> ownerKey);

// A table of saved presets (the console's action and visualization presets).
std::vector<SchemaColumn> PresetColumns();

// The seven DayOfWeek... flags, Sunday first.
std::vector<SchemaColumn> DayOfWeekColumns();
// The settings of an action from TimeRangeStart to
// PreActionDeadlineIntervalMinutes, as actions and preset action settings
// hold them.
std::vector<SchemaColumn> ActionConstraintColumns();
// The settings of an action from PreActionDeadlineBehavior to
// PostActionDeadlineIntervalMinutes, as actions and preset action settings
// hold them.
std::vector<SchemaColumn> ActionMessageColumns();
