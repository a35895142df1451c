#include "Shared/Portable/Logging/AuditLine.h"

#include "tests/Shared/Portable/Net/IPAddressTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char Time[] = "Wed, 16 Dec 2026 14:03:15 +0100";

std::string Line(std::int32_t version, std::int32_t priority, const std::string& user, std::int32_t source,
                 std::int32_t label, std::int32_t type, const std::optional<IPAddress>& address,
                 const std::string& message) {
  return FormatAuditLine(Time, version, priority, user, source, label, type, address, message).ToStdString();
}

// Reads a line back as a consumer of the file would: up to the CR LF, split at
// every "|" that no backslash escapes into nine fields (the last one takes
// the rest), each field unescaped.
std::vector<std::string> ReadAuditLine(const std::string& line) {
  std::vector<std::string> fields(1);
  EXPECT_GE(line.size(), 2u);
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  const std::string body = line.substr(0, line.size() - 2);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    EXPECT_NE(c, '\r') << "raw CR in " << line;
    EXPECT_NE(c, '\n') << "raw LF in " << line;
    if (c == '|' && fields.size() < 9) {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < body.size()) {
      const char next = body[++i];
      if (next == 'r') {
        fields.back() += '\r';
      } else if (next == 'n') {
        fields.back() += '\n';
      } else if (next == 'x' && i + 2 < body.size()) {
        fields.back() += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        fields.back() += next;
      }
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(AuditLine, WritesTheNineFieldsOfAnEntry) {
  EXPECT_EQ(Line(0, 2, "alice", 1, 2, 2, TestIPv4("192.0.2.10"), "Computer 12345 deleted"),
            "1|Wed, 16 Dec 2026 14:03:15 +0100|INFO|alice|RESTAPI|COMPUTER|DELETE|192.0.2.10|Computer 12345 deleted\r\n");
  // No address, and the "none" numbers: four empty fields in a row.
  EXPECT_EQ(Line(0, 2, "bob", 4, 6, 4, std::nullopt, "Management rights updated"),
            "1|Wed, 16 Dec 2026 14:03:15 +0100|INFO|bob|||||Management rights updated\r\n");
  EXPECT_EQ(Line(0, 2, "", 3, 1, 0, TestIPv6("2001:db8:0:0:0:0:0:1", 4), "Audit Message -- x"),
            "1|Wed, 16 Dec 2026 14:03:15 +0100|INFO||TESSALY|AUTHZ|LOGIN|2001:db8::1|Audit Message -- x\r\n");
  // Any version selector but 0 writes an empty version.
  EXPECT_EQ(Line(1, 2, "u", 0, 0, 1, std::nullopt, "m"), "|Wed, 16 Dec 2026 14:03:15 +0100|INFO|u|CONSOLE|ACTION|CREATE||m\r\n");
}

TEST(AuditLine, NumbersWriteTheirTexts) {
  struct Case {
    std::int32_t number;
    const char* priority;
    const char* source;
    const char* label;
    const char* type;
  } cases[] = {
      {0, "EMERG", "CONSOLE", "ACTION", "LOGIN"},  {1, "ERROR", "RESTAPI", "AUTHZ", "CREATE"},
      {2, "INFO", "WEBUI", "COMPUTER", "DELETE"},  {3, "WARN", "TESSALY", "ROLE", "UPDATE"},
      {4, "INFO", "", "SITE", ""},                 {5, "INFO", "", "USER", ""},
      {6, "INFO", "", "", ""},                     {7, "INFO", "", "", ""},
      {9, "INFO", "", "", ""},                     {-1, "INFO", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AuditPriorityText(c.number).ToStdString(), c.priority) << c.number;
    EXPECT_EQ(AuditEventSourceText(c.number).ToStdString(), c.source) << c.number;
    EXPECT_EQ(AuditEventLabelText(c.number).ToStdString(), c.label) << c.number;
    EXPECT_EQ(AuditEventTypeText(c.number).ToStdString(), c.type) << c.number;
  }
}

// A user or message from outside must neither end the line nor, before the
// message, shift a field: the line reads back as the nine fields written.
TEST(AuditLine, ValuesCannotForgeLinesOrFields) {
  struct Case {
    std::string user;
    std::string message;
    std::string writtenUser;
    std::string writtenMessage;
  } cases[] = {
      {"eve|RESTAPI|COMPUTER", "m", "eve\\|RESTAPI\\|COMPUTER", "m"},
      {"eve", "a|b|c", "eve", "a|b|c"},
      {"eve\r\n1|t|INFO|admin", "m", "eve\\r\\n1\\|t\\|INFO\\|admin", "m"},
      {"eve", "done\r\n1|Wed, 16 Dec 2026 14:03:15 +0100|INFO|admin|CONSOLE|USER|DELETE||forged",
       "eve", "done\\r\\n1|Wed, 16 Dec 2026 14:03:15 +0100|INFO|admin|CONSOLE|USER|DELETE||forged"},
      {"eve", "lf\nonly", "eve", "lf\\nonly"},
      {"eve", "cr\ronly", "eve", "cr\\ronly"},
      // A trailing backslash cannot swallow the separator after it.
      {"eve\\", "m\\", "eve\\\\", "m\\\\"},
      {"C:\\Users\\eve", "\\n is text", "C:\\\\Users\\\\eve", "\\\\n is text"},
      {std::string("nul") + '\0' + "tab\tesc\x1b" "del\x7f", "bell\a", "nul\\x00tab\\x09esc\\x1bdel\\x7f", "bell\\x07"},
      // C1 controls and the Unicode line and paragraph separators.
      {"next\xC2\x85line", "ls\xE2\x80\xA8ps\xE2\x80\xA9", "next\\xc2\\x85line", "ls\\xe2\\x80\\xa8ps\\xe2\\x80\\xa9"},
      // Other text, invalid UTF-8 among it, is written as it is.
      {"\xC3\xA9ve \xE2\x82\xAC", "\xC2\xA0\xE2\x80\xA7\xFF", "\xC3\xA9ve \xE2\x82\xAC", "\xC2\xA0\xE2\x80\xA7\xFF"},
  };
  for (const Case& c : cases) {
    const std::string line = Line(0, 2, c.user, 1, 5, 3, TestIPv4("198.51.100.7"), c.message);
    EXPECT_EQ(line, "1|" + std::string(Time) + "|INFO|" + c.writtenUser + "|RESTAPI|USER|UPDATE|198.51.100.7|" +
                        c.writtenMessage + "\r\n");
    const std::vector<std::string> fields = ReadAuditLine(line);
    ASSERT_EQ(fields.size(), 9u) << line;
    EXPECT_EQ(fields[3], c.user);
    EXPECT_EQ(fields[4], "RESTAPI");
    EXPECT_EQ(fields[7], "198.51.100.7");
    EXPECT_EQ(fields[8], c.message);
  }
}

}  // namespace
