// Pieces that callers add to statements they build.
#pragma once

#include <string_view>

// Appended to the SET list of an UPDATE of a replicated row: bumps the row's
// replication version and clears its origin, so that the change replicates as
// this server's own.
inline constexpr std::string_view ManyVersionUpdateSuffix =
    ", ManyVersion = dbo.fn_IncrementManyVersion( ManyVersion ), OriginServerID = null, OriginSequence = "
    "null";
// The condition of an object-ID filter whose set of IDs is empty: the
// enclosing query selects no row.
inline constexpr std::string_view AlwaysFalseCondition =
    "(1=0)";
