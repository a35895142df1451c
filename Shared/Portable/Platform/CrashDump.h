// Crash reports: when an exception thrown by the program leaves a guarded piece
// of work (a service's run or stop function), a text report of the exception,
// the thread and the stack is written where it is caught, and the exception
// then goes on unchanged. Exceptions of the NonDumpableException family never
// produce a report; signals are left to the system's core dumps.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <cxxabi.h>
#include <exception>
#include <string>
#include <utility>

// Switches the reports off for the rest of the process.
void DisableCrashDumps() noexcept;

// False for an exception of the NonDumpableException family.
bool IsDumpableException(const std::exception_ptr& exception) noexcept;

// Writes the report of the exception into CrashDumpDirectory, unless it is
// not dumpable, DisableCrashDumps was called or the setting "WriteMiniDumps"
// is 0. Never raises: any failure just leaves no report.
void WriteCrashDump(const std::exception_ptr& exception) noexcept;

// Calls the function and passes its result on. An exception that leaves it is
// reported through WriteCrashDump and then goes on to the caller's handlers.
template <class Function>
decltype(auto) RunWithCrashDumps(Function&& function) {
  try {
    return std::forward<Function>(function)();
  } catch (abi::__forced_unwind&) {
    throw;  // a cancelled thread unwinding, not a failure
  } catch (...) {
    WriteCrashDump(std::current_exception());
    throw;
  }
}

// Where this program's reports go: beside the program when it runs as root;
// otherwise "Orvane" in the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), created when missing. Empty when none can be found.
std::string CrashDumpDirectory() noexcept;

// Writes the report of the exception into the directory, whatever the
// settings say, and returns the file's path (empty when nothing was written).
// The file is created with mode 0600 and named after the program without its
// extension: "{program}.dmp" when maxFiles is 1, else "{program}_{n}.dmp" with
// n the lowest free number below maxFiles (0: no limit), or, when all are
// taken, the number of the oldest report, which the new one replaces.
std::string WriteCrashReport(UTF8Ref directory, UTF8Ref programFileName, std::uint32_t maxFiles,
                             const std::exception_ptr& exception) noexcept;
