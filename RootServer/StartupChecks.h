// The checks and waits of the root server's start-up before it serves: the
// registry values an installation must have, the wait for the database, the
// test whether an API server has a port of its own, and the action-site
// epoch. Waits never give up on their own: only the stop event ends them.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

#include <cstdint>
#include <functional>

class DatabaseConnectionParameters;
class Event;
class MailboxState;
class ServiceDownloadManager;
class StartupHTTPServer;

inline constexpr std::int64_t StartupRetryMicroseconds = 5'000'000;

// Logs "Configuration Key … is missing unexpectedly " to "critical" for each
// required value that is empty or absent; never stops start-up.
void CheckRequiredRegistryKeys();

// Opens and closes one connection. Logs "Successfully connected to database",
// or the error and "Will retry in 5 seconds", to "critical".
bool ConnectRootServerDatabase(const DatabaseConnectionParameters& parameters);

// Sets the status, then runs the attempt until it succeeds (true), showing
// the start-up page from the first failure on and waiting the retry time on
// the stop event after each failure; false once the stop event is set. A page
// that cannot be served is logged and tried again after the next failure.
bool WaitOnStartupPage(StartupHTTPServer& startupServer, Event& stop, UTF8Ref status,
                       const std::function<bool()>& attempt, std::int64_t retryMicroseconds = StartupRetryMicroseconds);

// "Waiting for the database to become available" and ConnectRootServerDatabase.
bool WaitForDatabase(StartupHTTPServer& startupServer, Event& stop, const DatabaseConnectionParameters& parameters,
                     std::int64_t retryMicroseconds = StartupRetryMicroseconds);

// Whether the application's own "HTTPServer" "PortNumber" client setting
// exists and differs from the relay server's.
bool HasOwnHTTPServerPort(UTF8Ref app);

// Compares the gathered action site's epoch with the one the server's actions
// and mailboxes were last valid for. An empty stored epoch is filled from the
// current one and counts as unchanged; an empty current one counts as changed.
bool ActionSiteEpochChanged();
// Stores the current epoch as the one the server's data is valid for.
void SetActionSiteEpoch();

// Waits, without time limit, until the download manager is next idle or the
// stop event is set; then deletes all actions and mailboxes and stores the
// current epoch. A stop during the wait returns with nothing deleted or
// stored, so the next start sees the epoch change again. A server without a
// download manager (null) has nothing downloading and deletes at once.
void DeleteActionsAndMailboxesOnEpochChange(ServiceDownloadManager* downloadManager, Event& stop,
                                            MailboxState& mailboxState);
