// Reads one column value of unknown size in pieces with SQLGetData: a first
// buffer of 1024 units, then one sized from the driver's total, doubling when
// the driver gives none. A unit is a byte, or a UTF-16 unit for wide text,
// whose every piece the driver ends with a terminator.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// `getData(buffer, bytes, indicator)` makes one SQLGetData call into the
// buffer; `check(code)` raises for a failed call. Returns the number of units
// read, with the target cut to it, or -1 for SQL NULL (target emptied).
template <class Target, class GetData, class Check>
std::int64_t ReadColumnInChunks(Target& target, GetData&& getData, Check&& check) {
  using Unit = typename Target::value_type;
  constexpr bool isText = sizeof(Unit) == 2;
  target.clear();
  target.resize(1024);
  std::size_t received = 0;
  for (;;) {
    SQLLEN indicator = 0;
    const std::size_t room = target.size() - received;
    const SQLRETURN result =
        getData(static_cast<void*>(target.data() + received), static_cast<SQLLEN>(room * sizeof(Unit)), &indicator);
    if (indicator == SQL_NULL_DATA) {
      target.clear();
      return -1;
    }
    if (result == SQL_SUCCESS) {
      // A length beyond the room the driver had is not believed.
      const std::size_t last = indicator <= 0 ? 0 : std::min(static_cast<std::size_t>(indicator) / sizeof(Unit), room);
      target.resize(received + last);
      return static_cast<std::int64_t>(target.size());
    }
    if (result != SQL_SUCCESS_WITH_INFO) {
      check(result);
      target.clear();
      return -1;
    }
    const std::size_t length = target.size();
    const std::size_t grown = received > 0 || indicator == SQL_NO_TOTAL || indicator < 0
                                  ? 2 * length
                                  : std::max(static_cast<std::size_t>(indicator) / sizeof(Unit) + 1, length + 1);
    received = isText ? length - 1 : length;
    target.resize(grown);
  }
}
