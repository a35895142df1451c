// Tests of the server database's reads and writers: a RoutineTest whose
// connection has the session tables that the reads use, made as a caller
// makes them, and shorthands for the parameters the routines take.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/Shared/Database/Schema/RoutineTest.h"

class SessionRoutineTest : public RoutineTest {
 protected:
  void SetUp() override;

  // The rows of SELECT * FROM routine(parameters).
  std::string Call(const std::string& routine, std::initializer_list<RoutineParameter> parameters = {});
  // The last change stamp issued so far: a watermark for later reads.
  std::int64_t Watermark();
};

inline RoutineParameter Int(std::int32_t value) { return value; }
inline RoutineParameter BigInt(std::int64_t value) { return value; }
inline RoutineParameter Text(std::string value) { return value; }
inline RoutineParameter Bytes(std::string hex) { return HexBytes{std::move(hex)}; }
inline RoutineParameter Null() { return nullptr; }
