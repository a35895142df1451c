#include "Shared/Store/Actions/ActionBinary.h"

#include "Shared/Database/Interface/ServerDataRowReceiver.h"
#include "Shared/Database/Interface/TargetingBinary.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Sites/IssuingFields.h"
#include "Shared/Store/Actions/Action.h"
#include "Shared/Store/DatabaseObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

// 2020-06-01 00:00:00 UTC.
constexpr std::int64_t June2020 = 1590969600LL * 1000000;

// Little-endian items as the form lays them out.
struct Bytes {
  std::string s;
  Bytes& u8(std::uint8_t v) {
    s.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& text(const std::string& t) {
    u32(static_cast<std::uint32_t>(t.size()));
    s += t;
    return *this;
  }
  Bytes& time(std::uint8_t h, std::uint8_t m, std::uint8_t sec) { return u8(h).u8(m).u8(sec); }
  Bytes& raw(const std::string& t) {
    s += t;
    return *this;
  }
};

std::string SettingsBytes(const ActionSettings& settings) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteActionSettingsBinary(receiver, settings);
  return bytes;
}

// Default settings, every item in order.
Bytes DefaultSettingsBytes() {
  Bytes b;
  b.u8(1);                                  // no lock block
  b.u8(0).text("").text("");                // pre-action message
  b.u8(0).u8(0).u8(0);                      // save work, view script, cancel
  b.u8(1);                                  // deadline behaviour
  b.u8(0).u8(14);                           // deadline type 0, interval "1 day"
  b.u8(0).text("");                         // confirmation
  b.u8(1).u8(1);                            // legacy delays absent
  b.u8(0).u8(0);                            // user requirement and type
  b.u32(3).u8(0).text("").text("").u8(1).text("").text("").u8(2).text("Administrators").text("");
  b.u8(0).time(1, 0, 0).time(2, 59, 0);     // time range
  b.u8(0).u64(0);                           // start
  b.u8(1).u64(172800000000);                // end
  b.u8(0).u32(2).u32(0).u32(6);             // days of week
  b.u8(0).text("").text("matches").text("").text("").u8(1);  // property constraint
  b.u8(0);                                  // time zone
  b.u8(0);                                  // precache
  b.u8(0).u8(0).u8(1).u32(3).u8(6);         // reapply
  b.u8(0).u32(3).u8(0).u8(8);               // retry
  b.u8(0).u64(300000000);                   // temporal distribution
  b.u8(0).text("");                         // running message
  b.u8(1);                                  // continue on errors
  b.u8(0).u8(0).u8(1).u8(14);               // post-action
  b.u8(1).u8(1).u8(1).u8(1);                // post-action texts and delays absent
  b.u8(0).u8(0).text("").text("");          // offer
  return b;
}

TEST(ActionBinary, DefaultSettingsGiveTheDocumentedBytes) {
  EXPECT_EQ(SettingsBytes(ActionSettings()), DefaultSettingsBytes().s);
}

TEST(ActionBinary, SettingsLocksDeadlineAndOptionalItems) {
  ActionSettings settings;
  settings.EnsureLocks();
  settings.Locks->Flags[0] = true;
  settings.Locks->Flags[33] = true;
  const std::string locked = SettingsBytes(settings);
  ASSERT_GT(locked.size(), 35u);
  EXPECT_EQ(locked.substr(0, 35), "\0\x01"s + std::string(32, '\0') + "\x01"s);
  EXPECT_EQ(locked.substr(35), DefaultSettingsBytes().s.substr(1));

  // A fixed deadline writes its offset in eight bytes instead of the interval byte.
  ActionSettings fixed;
  fixed.PreActionDeadlineFixed = true;
  fixed.PreActionDeadlineOffset = 0x0102030405;
  const std::string fixedBytes = SettingsBytes(fixed);
  EXPECT_EQ(fixedBytes.size(), DefaultSettingsBytes().s.size() + 7);
  const std::size_t deadline = 1 + 1 + 4 + 4 + 3 + 1;
  EXPECT_EQ(fixedBytes.substr(deadline, 9), "\x01\x05\x04\x03\x02\x01\0\0\0"s);

  ActionSettings custom;
  custom.RestartShutdownMessageTitle = AutoUString<UTF8>(UTF8Ref("Reboot"));
  custom.RestartShutdownTimeout = 3;
  custom.IsOffer = true;
  custom.OfferCategory.Assign(UTF8Ref("Apps"));
  const std::string tail = SettingsBytes(custom).substr(DefaultSettingsBytes().s.size() - 14);
  Bytes expected;
  expected.u8(0).text("Reboot").u8(1).u8(1).u8(0).u8(3).u8(1).u8(0).text("Apps").text("");
  EXPECT_EQ(tail, expected.s);
}

DatabaseObject MakeObject(const std::vector<std::pair<std::string, std::string>>& fields) {
  DatabaseObject object;
  object.ContentType = DatabaseObject::ActionType;
  object.ID = 12;
  object.Name.Assign(UTF8Ref("Patch"));
  object.Username.Assign(UTF8Ref("alice"));
  object.CreationTime = June2020;
  object.AppendField(UTF8Ref("Relevance"), UTF8Ref("true"), 1);
  for (const auto& [name, value] : fields) object.AddField(UTF8Ref(name), UTF8Ref(value));
  return object;
}

std::string ActionBytes(const Action& action) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteActionBinary(receiver, action);
  return bytes;
}

// The targeting and issuer parts, written by their own writers.
std::string HeadBytes(const Action& action) {
  std::string bytes;
  StringReceiver receiver(bytes);
  WriteTargetingBinary(receiver, action.Targeting());
  WriteIssuingFieldsBinary(receiver, action.Issuer());
  return bytes;
}

TEST(ActionBinary, ActionItemsInOrder) {
  const Action action(MakeObject({{"ActionParameter", "\"b\"=\"2\""},
                                  {"ActionParameter", "\"a\"=\"1\""},
                                  {"IsUrgent", "Yes"},
                                  {"ActionDependency", "9"},
                                  {"StartEndMiddleActions", "5,3"},
                                  {"DomainID", "WIN1"},
                                  {"IsMailboxAction", "Yes"},
                                  {"MIME_x-one", "v"}}),
                      June2020);
  Bytes b;
  b.raw(HeadBytes(action));
  b.u32(12).text("Patch").u8(0).u32(0);
  b.u8(1).u8(1);  // no stop data
  b.u32(0).text("true").text("").u32(0).text("").text("").text("");
  b.raw(SettingsBytes(action.Settings()));
  b.u64(static_cast<std::uint64_t>(June2020)).u32(0);
  b.u8(1).text("").u8(0);  // run to completion
  b.text("application/x-Remedo-Windows-Shell").text("");
  b.u32(2).text("a").text("1").text("b").text("2");
  b.u8(0).u8(0).u8(1).u8(0).u8(0).u8(1).u8(0);
  b.u32(2).u32(3).u32(5);
  b.u32(1).u32(9);
  b.u8(1).u8(1);  // no date range, no expiration
  b.u32(0x57494E31).u8(0).u8(1);
  b.u32(1).text("x-one").text("v");
  EXPECT_EQ(ActionBytes(action), b.s);
}

TEST(ActionBinary, StopDateRangeAndExpiration) {
  DatabaseObject object = MakeObject({{"DateRange", "01/02/2020-03/04/2021"}, {"ExpirationTime", "86400"}});
  object.ParentID = 1;
  object.Username.Assign(UTF8Ref("bob"));
  const Action action(object, June2020);
  const std::string bytes = ActionBytes(action);

  Bytes stop;
  stop.u32(12).text("Patch").u8(0).u32(1).u8(0).u64(static_cast<std::uint64_t>(June2020)).u8(0).text("bob");
  EXPECT_EQ(bytes.substr(HeadBytes(action).size(), stop.s.size()), stop.s);

  Bytes tail;
  tail.u8(0).u8(2).u8(1).u32(2020).u8(4).u8(3).u32(2021);
  tail.u8(0).u64(86400000000).u32(0);
  tail.u32(0).u8(0).u8(0).u32(0);
  ASSERT_GT(bytes.size(), tail.s.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.s.size()), tail.s);
}

TEST(ActionBinary, RowReceiverMarksEachActionRow) {
  const Action action(MakeObject({}), June2020);
  std::string bytes;
  StringReceiver receiver(bytes);
  ServerDataRowReceiver<Action> rows(&receiver);
  rows.Row(action);
  rows.EndRows();
  EXPECT_EQ(bytes, "\x01"s + ActionBytes(action) + "\0"s);

  // An action without targeting has no binary form: refused before its marker.
  bytes.clear();
  EXPECT_THROW(rows.Row(Action()), RequirementFailure);
  EXPECT_EQ(bytes, "");
}

}  // namespace
