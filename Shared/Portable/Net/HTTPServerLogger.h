// What the HTTP stack has to say besides its request log, at three levels.
// One process-wide instance is published at start-up and never destroyed;
// servers, connections, sockets and transfers all log through it, from any
// thread.
#pragma once

#include "Shared/Portable/Text/AutoUString.h"

class ClientConnection;

class HTTPServerLogger {
public:
  virtual ~HTTPServerLogger() = default;
  virtual void Critical(UTF8Ref text) = 0;
  virtual void Debug(UTF8Ref text) = 0;
  virtual void AuditSSL(UTF8Ref text) = 0;

  // Debug: "{msg} -- {ip}".
  void LogConnectionError(const ClientConnection& connection, UTF8Ref message);
  // Debug: "{msg} -- {ip}: {diagnostic}", the text of the exception being
  // handled; call it only inside a handler.
  void LogConnectionFailure(const ClientConnection& connection, UTF8Ref message);
};

// Writes to the "critical" and "debug" categories of the debug log and to the
// "audit-ssl" category of the audit log, each only when it is enabled.
class RelayHTTPServerLogger : public HTTPServerLogger {
public:
  void Critical(UTF8Ref text) override;
  void Debug(UTF8Ref text) override;
  void AuditSSL(UTF8Ref text) override;
};

// The published logger: a RelayHTTPServerLogger until another is published.
HTTPServerLogger& GetHTTPServerLogger() noexcept;
// Publishes a logger that outlives every user of the HTTP stack.
void SetHTTPServerLogger(HTTPServerLogger& logger) noexcept;

// The text of the exception being handled: the message of the system's own
// exceptions, what() of standard ones. Call it only inside a handler.
AutoUString<UTF8> DescribeCurrentException();
