// The audit file of an earlier server version wrote its lines in another form
// ("Tue, 02 Jan 2024 10:00:00 +0000 -- message"). Start-up moves such a file
// aside before the audit writer appends lines of the current form to it, so
// that no file mixes the two forms.
#pragma once

#include "Shared/Portable/Text/UStringRef.h"

class FileLocation;

// Whether the line is an entry of the older form: a capitalised weekday, a
// comma, a two-digit day, a capitalised month name, a four-digit year, then
// anything, " -- " and anything. An empty line is not.
bool IsOlderFormAuditLine(UTF8Ref line);

// When the file exists and its first line is of the older form, moves it to
// the first free "server_audit.{yyyymmddhhmm}[_n].log" in its folder and
// answers true. A missing or empty file, or one of the current form, stays.
bool MoveAsideOlderFormAuditLog(const FileLocation& auditFile);
