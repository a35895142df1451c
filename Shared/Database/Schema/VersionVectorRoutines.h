// The PostgreSQL routines of version vectors, object identifiers and the
// change-stamp watermark. A version vector is at most 512 bytes of 4-byte
// big-endian counters, server s's counter at byte 4 × s; the single DBINFO row
// issues new vectors and identifiers, so every routine that issues one locks
// that row until its caller's transaction ends.
#pragma once

#include "Shared/Database/Schema/DatabaseSchemaObjects.h"

#include <span>

std::span<const DatabaseSchemaObject> PostgreSQLVersionVectorRoutines();
