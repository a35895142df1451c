// Runs the process's logging thread for the life of the scope. A program
// holds one from early in its start-up until it ends, so that the lines
// logged last are written by the thread's final flush before it exits.
#pragma once

class LoggingThreadScope {
public:
  LoggingThreadScope();
  LoggingThreadScope(const LoggingThreadScope&) = delete;
  LoggingThreadScope& operator=(const LoggingThreadScope&) = delete;
  ~LoggingThreadScope();
};
