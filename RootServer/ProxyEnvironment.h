// The proxy variables of the server's environment are only reported: the
// server's own requests take their proxy from the settings. Each entry is
// logged with any user information of its value removed.
#pragma once

#include <string>
#include <vector>

// The entries ("NAME=value") whose name, upper-cased, begins with
// "HTTP_PROXY", in order, each as it stands but for the credentials of its
// value ("http_proxy=http://user:secret@host:3128" gives
// "http_proxy=http://host:3128").
std::vector<std::string> ProxyEnvironmentEntries(const char* const* environment);

// Logs "Found HTTP_PROXY environment variable: '{entry}'" to "critical" for
// each such entry of the process's environment.
void LogProxyEnvironmentEntries();
