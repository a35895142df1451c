// One line of the audit file: "{ver}|{time}|{prio}|{user}|{evtsrc}|{evtlabel}|
// {evttype}|{ip}|{msg}" and CR LF, the format every program's audit file
// shares. One event is one line: the user and the message are escaped so that
// no value can end the line or, before the message, add a field.
#pragma once

#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <cstdint>
#include <optional>

// The numbers an audit entry carries; any other number writes the text of
// Info for a priority and an empty field for the rest.
enum class AuditPriority : std::int32_t { Emergency = 0, Error = 1, Info = 2, Warning = 3 };
enum class AuditEventSource : std::int32_t { Console = 0, RestAPI = 1, WebUI = 2, Tessaly = 3, None = 4 };
enum class AuditEventLabel : std::int32_t { Action = 0, Authorization = 1, Computer = 2, Role = 3, Site = 4,
                                            User = 5, None = 6 };
enum class AuditEventType : std::int32_t { Login = 0, Create = 1, Delete = 2, Update = 3, None = 4 };

// "1" for the version selector 0, else empty.
UTF8Ref AuditVersionText(std::int32_t versionSelector) noexcept;
// "EMERG", "ERROR", "INFO", "WARN".
UTF8Ref AuditPriorityText(std::int32_t priority) noexcept;
// "CONSOLE", "RESTAPI", "WEBUI", "TESSALY".
UTF8Ref AuditEventSourceText(std::int32_t eventSource) noexcept;
// "ACTION", "AUTHZ", "COMPUTER", "ROLE", "SITE", "USER".
UTF8Ref AuditEventLabelText(std::int32_t eventLabel) noexcept;
// "LOGIN", "CREATE", "DELETE", "UPDATE".
UTF8Ref AuditEventTypeText(std::int32_t eventType) noexcept;

// The escapes, undone by reading each backslash with what follows it:
//   "\\" a backslash, "\r" CR, "\n" LF, "\|" a "|" (fields only), and
//   "\xNN" (two lower-case hex digits) for each byte of any other control
//   character (C0, DEL, C1) and of the line and paragraph separators
//   U+2028 and U+2029.
// Everything else, invalid UTF-8 included, is written as it is.
AutoUString<UTF8> EscapeAuditField(UTF8Ref text);
// The same for the last field, where "|" stays as it is.
AutoUString<UTF8> EscapeAuditMessage(UTF8Ref text);

// The whole line with its CR LF; the time is the stamp text to write. The
// address is written by FormatIPAddress in its usual form, empty when absent.
AutoUString<UTF8> FormatAuditLine(UTF8Ref time, std::int32_t versionSelector, std::int32_t priority, UTF8Ref user,
                                  std::int32_t eventSource, std::int32_t eventLabel, std::int32_t eventType,
                                  const std::optional<IPAddress>& clientAddress, UTF8Ref message);
