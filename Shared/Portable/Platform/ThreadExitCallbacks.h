// Functions run on every thread started through Thread.h just before it ends,
// in the order of registration. Register during start-up, before the threads
// whose end should run the function are started.
#pragma once

using ThreadExitCallback = void (*)();

void RegisterThreadExitCallback(ThreadExitCallback callback);

// Runs every registered function on the calling thread.
void RunThreadExitCallbacks();
