// Helpers for tests of the log files: time stamps masked so whole lines can be
// compared, and the lines of a file's text.
#pragma once

#include <regex>
#include <string>
#include <vector>

// Every time stamp of the logs ("Wed, 16 Dec 2026 14:03:15 +0100") becomes "<t>".
inline std::string MaskTimeStamps(const std::string& text) {
  static const std::regex stamp(R"([A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} [+-]\d{4})");
  return std::regex_replace(text, stamp, "<t>");
}

// The lines of a text, each without its CR LF; a last line without one is kept.
inline std::vector<std::string> SplitCRLFLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}
