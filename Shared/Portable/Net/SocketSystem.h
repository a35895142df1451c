// The process-wide record of whether sockets can be used here, started once
// by a program that runs servers before it makes any socket. Starting checks
// that a TCP socket of either family can be made, trying again after a wait
// while the system refuses (resources short at boot), unless told to stop.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <functional>

enum class SocketSystemStatus : std::uint32_t { None = 0, Success = 1, WrongVersion = 2, Error = 3, TimedOut = 4,
                                                Stopped = 5 };

// "Success", "Wrong Version", "Error", "Timed Out", "Stopped"; "Unknown" otherwise.
UTF8Ref SocketStatusName(std::uint32_t status) noexcept;

// Makes retries + 1 attempts with a wait of `waitMilliseconds` between two,
// asking the stop check (when given) every 250 ms of a wait. True once started.
bool StartSocketSystem(std::int32_t retries, std::uint32_t waitMilliseconds,
                       const std::function<bool()>& stopCheck = nullptr);
// Empty when started; otherwise "{status} with error code {errno}".
AutoUString<UTF8> SocketSystemStatusText();
