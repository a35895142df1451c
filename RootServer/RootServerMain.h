// The root server's entry and run function. RunRootServerService hands the
// command line to the service frame, which calls RootServerMain to start,
// serve and stop the server and OnRootServerStopRequest when asked to stop.
// ServerStopEvent is the one event every waiting or looping part of the root
// server is given: once it is set, each of them ends.
#pragma once

class Event;

// The service frame's result for the command line: 1 when its action
// succeeded (a clean stop included), 0 when it failed.
unsigned RunRootServerService(int argc, const char* const* argv);

// Starts the server in a fixed order, serves until the stop event is set and
// tears everything down in reverse order. A failure of start-up is logged to
// "critical" and the function returns.
void RootServerMain();

// Logs "ORV Root Server received stop request" to "critical" and as an audit
// entry, then sets the stop event. Any thread.
void OnRootServerStopRequest();

// The process-wide manual-reset stop event, not set until a stop request.
Event& ServerStopEvent() noexcept;
// Whether the stop event is set, without waiting.
bool IsStopRequested();
