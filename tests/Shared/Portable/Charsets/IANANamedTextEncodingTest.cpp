#include "Shared/Portable/Charsets/IANANamedTextEncoding.h"

#include "Shared/Portable/Pipeline/ConstData.h"
#include "Shared/Portable/Text/TextEncodingDataLabeller.h"
#include "Shared/Portable/Text/TextExceptions.h"
#include "Shared/Portable/Text/UStringReceiver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

IANANamedTextEncoding Record(std::string_view name) { return IANANamedTextEncoding(UTF8Ref(name)); }

TEST(IANANamedTextEncoding, CanonicalFormLowersAndResolvesAliases) {
  struct Case {
    std::string_view name, canonical;
  } cases[] = {
      {"Latin1", "iso-8859-1"},
      {"ISO_8859-1:1987", "iso-8859-1"},
      {"ASCII", "us-ascii"},
      {"US-ASCII", "us-ascii"},  // not an alias, only lowered
      {"UTF-8", "utf-8"},
      {"ANSI_X3.4-1968", "us-ascii"},
      {"ansi_x3.4-1986", "us-ascii"},
      {"CP367", "us-ascii"},
      {"csASCII", "us-ascii"},
      {"iso-ir-6", "us-ascii"},
      {"ISO646-US", "us-ascii"},
      {"iso_646.irv:1991", "us-ascii"},
      {"us", "us-ascii"},
      {"cp819", "iso-8859-1"},
      {"csISOLatin1", "iso-8859-1"},
      {"iso-ir-100", "iso-8859-1"},
      {"ISO_8859-1", "iso-8859-1"},
      {"L1", "iso-8859-1"},
      {"nerith637", "us-ascii"},
      {"NERITH819", "iso-8859-1"},
      {"Shift_JIS", "shift_jis"},
      {"", ""},
      {"latin", "latin"},     // a prefix of an alias is not the alias
      {"latin1x", "latin1x"},  // nor is a longer name
      {"\xc3\x84SCII", "\xc3\x84scii"},  // only A-Z are lowered
  };
  for (const auto& c : cases)
    EXPECT_EQ(IANANamedTextEncoding::CanonicalForm(Record(c.name)).View(), c.canonical) << c.name;
}

TEST(IANANamedTextEncoding, RecordsAreEqualByCanonicalNameIgnoringCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"latin1", "ISO-8859-1", true},     {"UTF-8", "utf-8", true},     {"ascii", "ANSI_X3.4-1968", true},
      {"cp819", "l1", true},              {"utf-8", "utf8", false},     {"us-ascii", "iso-8859-1", false},
      {"", "", true},                     {"", "us-ascii", false},      {"Windows-1252", "windows-1252", true},
  };
  for (const auto& c : cases) {
    const IANANamedTextEncoding a = Record(c.a), b = Record(c.b);
    EXPECT_EQ(a == b, c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(b == a, c.equal) << c.b << " / " << c.a;
    EXPECT_EQ(a.View(), c.a);  // comparing leaves both names as they were
    EXPECT_EQ(b.View(), c.b);
  }
}

TEST(IANANamedTextEncoding, NameHoldsAtMost48Bytes) {
  const std::string longest(48, 'x');
  EXPECT_EQ(Record(longest).View(), longest);
  EXPECT_THROW(Record(longest + "x"), ConstDataCapacityExceeded);
}

// Strings and builders of a named encoding carry its record with the text.
TEST(IANANamedTextEncoding, BuilderKeepsTheStartRecordWithTheText) {
  const IANANamedTextEncoding shiftJIS = Record("Shift_JIS");
  UStringBuilder<IANANamedTextEncoding> builder;
  builder.Start(&shiftJIS);
  builder.Receive(UStringRef<IANANamedTextEncoding>("abc"));
  builder.End();
  const AutoUString<IANANamedTextEncoding> text = builder.Take();
  EXPECT_EQ(text.View(), "abc");
  EXPECT_EQ(text.EncodingRecord().View(), "Shift_JIS");

  builder.Start();  // no record: the text is unlabelled, not left with the last one
  builder.End();
  EXPECT_TRUE(builder.Take().EncodingRecord().Empty());
}

TEST(IANANamedTextEncoding, ReceiversStoreTheRecordWithTheText) {
  const IANANamedTextEncoding koi8 = Record("KOI8-R");
  AutoUString<IANANamedTextEncoding> autoTarget;
  CopiedUString<IANANamedTextEncoding> copiedTarget;
  UStringReceiver<AutoUString<IANANamedTextEncoding>> autoReceiver(autoTarget);
  UStringReceiver<CopiedUString<IANANamedTextEncoding>> copiedReceiver(copiedTarget, 256);
  const std::string longText(100, '\xc1');
  UTextReceiver<IANANamedTextEncoding>* const receivers[] = {&autoReceiver, &copiedReceiver};
  for (UTextReceiver<IANANamedTextEncoding>* receiver : receivers) {
    // Bytes labelled on their way in, as a reader hands them over.
    TextEncodingDataLabeller<IANANamedTextEncoding> labeller(receiver, &koi8);
    labeller.Start();
    labeller.Receive(ConstData(longText.substr(0, 30)));
    labeller.Receive(ConstData(longText.substr(30)));
    labeller.End();
  }
  const AutoUString<IANANamedTextEncoding>* const targets[] = {&autoTarget, &copiedTarget};
  for (const AutoUString<IANANamedTextEncoding>* target : targets) {
    EXPECT_EQ(target->View(), longText);
    EXPECT_EQ(target->EncodingRecord().View(), "KOI8-R");
  }
  EXPECT_EQ(copiedTarget.Capacity(), 100u);  // an exact copy
}

TEST(IANANamedTextEncoding, CopiesAndMovesTakeTheRecordAlongTextOperationsKeepIt) {
  AutoUString<IANANamedTextEncoding> text(UStringRef<IANANamedTextEncoding>("abc"), Record("Big5"));
  text.Append(UStringRef<IANANamedTextEncoding>("def"));
  text.Assign(UStringRef<IANANamedTextEncoding>("xyz"));
  EXPECT_EQ(text.EncodingRecord().View(), "Big5");

  const AutoUString<IANANamedTextEncoding> copy(text);
  AutoUString<IANANamedTextEncoding> assigned;
  assigned = copy;
  const AutoUString<IANANamedTextEncoding> moved(std::move(text));
  const AutoUString<IANANamedTextEncoding>* const results[] = {&copy, &assigned, &moved};
  for (const AutoUString<IANANamedTextEncoding>* t : results) {
    EXPECT_EQ(t->View(), "xyz");
    EXPECT_EQ(t->EncodingRecord().View(), "Big5");
  }
}

}  // namespace
