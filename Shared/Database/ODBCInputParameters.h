// Whole-number input parameters bound to a statement, each with the C and SQL
// types that match its width. The driver reads `value` (and `indicator`, when
// given) when the statement executes, so both must stay alive, where they
// are, until the statement is done with them.
#pragma once

#include "Shared/Database/ODBCStatement.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

// Binds a 32-bit integer as INTEGER. An indicator of SQL_NULL_DATA sends NULL.
void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int32_t& value,
                        SQLLEN* indicator = nullptr);

// Binds a 32-bit integer declared as `sqlType`, for a column narrower than
// the value held (a TINYINT server ID read and written as a plain integer).
void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int32_t& value, SQLSMALLINT sqlType);

// Binds a 16-bit integer as SMALLINT.
void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int16_t& value,
                        SQLLEN* indicator = nullptr);

// Binds a 64-bit integer as BIGINT.
void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::int64_t& value,
                        SQLLEN* indicator = nullptr);

// Binds an unsigned byte as TINYINT.
void BindInputParameter(ODBCStatement& statement, SQLUSMALLINT parameter, std::uint8_t& value,
                        SQLLEN* indicator = nullptr);
