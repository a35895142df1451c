// Binds the settings columns of the action and content statements, one
// parameter per column in the statements' column order. The binders only bind:
// the values live in a SettingsParameters record that must stay where it is
// until the statement has run, and each top-level binder reuses the record
// from its start.
#pragma once

#include "Shared/Database/ODBCParameters.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <cstddef>
#include <cstdint>

class ActionSettings;
class ODBCStatement;
struct ActionSettingsLocks;
struct DateTime;

// The bound values of one statement execution, taken slot by slot in binding order.
class SettingsParameters {
public:
  SettingsParameters() = default;
  SettingsParameters(const SettingsParameters&) = delete;
  SettingsParameters& operator=(const SettingsParameters&) = delete;

  // Every slot free again; values bound before must no longer be read.
  void Reset() noexcept;

  void BindFlag(ODBCStatement& statement, SQLUSMALLINT parameter, bool flag);
  void BindSmallInt(ODBCStatement& statement, SQLUSMALLINT parameter, std::int16_t value, bool isNull = false);
  void BindInteger(ODBCStatement& statement, SQLUSMALLINT parameter, std::int32_t value, bool isNull = false);
  void BindText(ODBCStatement& statement, SQLUSMALLINT parameter, UTF8Ref text, bool isNull = false);
  // A time stamp with milliseconds, in the time's own zone.
  void BindTimestamp(ODBCStatement& statement, SQLUSMALLINT parameter, const DateTime& time, bool isNull = false);

private:
  static constexpr std::size_t SmallIntSlots = 96;
  static constexpr std::size_t IntegerSlots = 16;
  static constexpr std::size_t TextSlots = 24;

  std::array<std::int16_t, SmallIntSlots> smallInts_{};
  std::array<SQLLEN, SmallIntSlots> smallIntIndicators_{};
  std::size_t smallIntsUsed_ = 0;
  std::array<std::int32_t, IntegerSlots> integers_{};
  std::array<SQLLEN, IntegerSlots> integerIndicators_{};
  std::size_t integersUsed_ = 0;
  std::array<WideStringParameter, TextSlots> texts_;
  std::size_t textsUsed_ = 0;
  SQL_TIMESTAMP_STRUCT timestamp_{};
  SQLLEN timestampIndicator_ = 0;
  bool timestampUsed_ = false;
};

// The 51 constraint columns, from TimeZone to PostActionDeadlineIntervalMinutes.
void BindSettingsConstraintParameters(ODBCStatement& statement, const ActionSettings& settings,
                                      SettingsParameters& record, SQLUSMALLINT& number);
// The constraint columns, then the inception time (the start, moved back 12
// hours for a window in client local time), the start and end dates and times
// and the pre-action deadline date and time, all from the reference time.
void BindActionSettingsParameters(ODBCStatement& statement, const ActionSettings& settings,
                                  const DateTime& referenceTime, SettingsParameters& record, SQLUSMALLINT& number);
// 33 of the 34 lock flags: 0 to 21, 23 to 31, 33, 32 (the running-message
// title lock has no column). Absent locks bind as all false.
void BindSettingsLockParameters(ODBCStatement& statement, const ActionSettingsLocks* locks,
                                SettingsParameters& record, SQLUSMALLINT& number);
// The lock columns, the constraint columns, then the start and end offsets in
// seconds (NULL when the settings have none) and the fixed pre-action
// deadline's offset in seconds.
void BindContentSettingsParameters(ODBCStatement& statement, const ActionSettings& settings,
                                   SettingsParameters& record, SQLUSMALLINT& number);

// One row of the row-by-row content target insert. The row must stay where it
// is until the statement has run.
struct ContentTargetRow {
  static constexpr std::size_t MaximumVersionBytes = 512;

  std::int32_t ComputerID = 0;
  std::int64_t SiteID = 0;
  std::int32_t ContentID = 0;
  std::array<std::uint8_t, MaximumVersionBytes> Version{};
  SQLLEN VersionLength = 0;
  // 1 for content items.
  std::uint8_t IsContent = 1;
};

// A version vector longer than a content target row holds.
class ContentTargetVersionTooLong : public DebuggableException {};

// Copies the version vector into the row; ContentTargetVersionTooLong beyond 512 bytes.
void SetContentTargetVersion(ContentTargetRow& row, ConstData version);
// Parameters 1 to 5: computer, site, content, version vector, the content flag.
void BindContentTargetRowParameters(ODBCStatement& statement, ContentTargetRow& row);
