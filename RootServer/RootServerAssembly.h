// The second half of the root server's run: it opens the listening sockets,
// waits behind the start-up page for the database and the keys, creates the
// objects that serve clients in their fixed order, runs the main HTTP server
// until the stop event is set and destroys everything in reverse order.
#pragma once

class Event;
struct HTTPServerConfiguration;

// A failure after the logs are up is logged as "Error detected during Run():
// …" and ends in the shutdown; a stop while the sockets open or the database
// or keys are awaited returns at once, without the shutdown line. The
// configuration is the relay server's; the run fills in its cipher list and
// TLS requirement.
void RunRootServer(HTTPServerConfiguration& relayConfiguration, bool authenticating, Event& stop);
