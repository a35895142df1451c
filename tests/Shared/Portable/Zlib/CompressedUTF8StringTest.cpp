#include "Shared/Portable/Zlib/CompressedUTF8String.h"

#include "Shared/Portable/Files/CompressionTaskManager.h"
#include "Shared/Portable/Pipeline/ConstDataReader.h"
#include "Shared/Portable/Pipeline/PipelineExceptions.h"
#include "Shared/Portable/Pipeline/StringReceiver.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "Shared/Portable/XML/RapidXMLReader.h"
#include "Shared/Portable/XML/XMLLayout.h"
#include "Shared/Portable/XML/XMLWriter.h"
#include "Shared/Portable/Zlib/ZlibDataMaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// The compression worker is not started in these tests, so every new string
// is compressed before its constructor returns.

std::string Serialized(const CompressedUTF8String& string) {
  std::string bytes;
  StringReceiver receiver(bytes);
  receiver.Start();
  string.WriteTo(receiver);
  receiver.End();
  return bytes;
}

std::string LittleEndian32(std::uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  return bytes;
}

std::string Deflated(const std::string& text) {
  std::string compressed;
  StringReceiver receiver(compressed);
  ZlibCompressingDataMaker maker;
  maker.SetTarget(&receiver);
  DataReceiver::ReceiveAll(maker, ConstData(text));
  return compressed;
}

std::string TextOf(const CompressedUTF8String& string) { return string.GetText().ToStdString(); }

TEST(CompressedUTF8String, ShortTextStaysPlainAndLongTextIsCompressed) {
  const std::string shortText = "0123456789";
  CompressedUTF8String plain{UTF8Ref(shortText)};
  plain.Compress();
  EXPECT_EQ(Serialized(plain), LittleEndian32(0) + LittleEndian32(10) + shortText);
  EXPECT_EQ(plain.SerializedSize(), 18u);
  EXPECT_EQ(TextOf(plain), shortText);

  const std::string longText(10'000, 'z');
  const CompressedUTF8String compressed{UTF8Ref(longText)};
  const std::string form = Serialized(compressed);
  EXPECT_EQ(form.substr(0, 4), LittleEndian32(10'000));
  EXPECT_EQ(form.substr(4, 4), LittleEndian32(static_cast<std::uint32_t>(form.size() - 8)));
  EXPECT_LT(form.size(), 200u);
  EXPECT_EQ(compressed.SerializedSize(), form.size());
  EXPECT_EQ(TextOf(compressed), longText);
  EXPECT_FALSE(compressed.IsEmpty());

  // Compressing again changes nothing; copies share the block.
  compressed.Compress();
  CompressedUTF8String copy = plain;
  copy = compressed;
  EXPECT_EQ(Serialized(copy), form);
  EXPECT_EQ(TextOf(copy), longText);
}

TEST(CompressedUTF8String, BinaryFormReadsBack) {
  const std::string texts[] = {"", "short", "gr\xc3\xbc\xc3\x9f" "e", std::string(10'000, 'a') + "end"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    const std::string form = Serialized(CompressedUTF8String(UTF8Ref(text)));
    if (text.empty()) {
      EXPECT_EQ(form, std::string(8, '\0'));
    }
    ConstDataReader reader{ConstData(form)};
    CompressedUTF8String read(UTF8Ref("replaced"));
    read.ReadFrom(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(TextOf(read), text);
    EXPECT_EQ(read.IsEmpty(), text.empty());
    EXPECT_EQ(Serialized(read), form);
  }
}

TEST(CompressedUTF8String, PlainTextReadFromTheBinaryFormIsCompressed) {
  const std::string text(5'000, 'q');
  const std::string form = LittleEndian32(0) + LittleEndian32(5'000) + text;
  ConstDataReader reader{ConstData(form)};
  CompressedUTF8String read;
  read.ReadFrom(reader);
  EXPECT_LT(read.SerializedSize(), form.size());
  EXPECT_EQ(TextOf(read), text);
}

TEST(CompressedUTF8String, ShortSourceRaisesNoMoreDataAndLeavesTheEmptyText) {
  const std::string form = LittleEndian32(0) + LittleEndian32(6) + "abcdef";
  // The stored length may claim far more than the source holds.
  const std::string lying = LittleEndian32(0) + LittleEndian32(0xFFFFFFF0u) + "abc";
  const std::string sources[] = {"", form.substr(0, 3), form.substr(0, 7), form.substr(0, 11), lying};
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.size());
    ConstDataReader reader{ConstData(source)};
    CompressedUTF8String read(UTF8Ref("old text"));
    EXPECT_THROW(read.ReadFrom(reader), NoMoreData);
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_EQ(TextOf(read), "");
  }
}

TEST(CompressedUTF8String, StoredStreamThatDoesNotInflateToItsLengthFails) {
  const std::string text(3'000, 'k');
  const std::string stream = Deflated(text);
  struct Case {
    const char* name;
    std::string form;
  } const cases[] = {
      {"not a stream", LittleEndian32(100) + LittleEndian32(5) + "hello"},
      {"stream cut short", LittleEndian32(3'000) + LittleEndian32(10) + stream.substr(0, 10)},
      {"length too long", LittleEndian32(3'001) + LittleEndian32(static_cast<std::uint32_t>(stream.size())) + stream},
      {"length too short", LittleEndian32(2'999) + LittleEndian32(static_cast<std::uint32_t>(stream.size())) + stream},
      // Refused before gigabytes are set aside for it.
      {"length no stream could reach", LittleEndian32(0xFFFFFFFFu) + LittleEndian32(4) + "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstDataReader reader{ConstData(c.form)};
    CompressedUTF8String read;
    read.ReadFrom(reader);
    EXPECT_THROW(read.GetText(), CompressedUTF8StringDecompressionFailure);
    EXPECT_EQ(Serialized(read), c.form);
  }
}

TEST(CompressedUTF8String, XMLFormIsTheElementText) {
  const std::string texts[] = {"", "plain words", "a < b && c > d", std::string(10'000, 'x') + " & ]]> end"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    UStringBuilder<UTF8> document;
    XMLWriter writer(document, XMLLayout::Compact);
    writer.StartDocument().StartElement("Text");
    CompressedUTF8String(UTF8Ref(text)).WriteToXML(writer);
    writer.Finish();

    const auto root = ParseXMLDocumentRapid(document.Take());
    CompressedUTF8String read(UTF8Ref("replaced"));
    read.ReadFromXML(*root);
    EXPECT_EQ(TextOf(read), text);
    EXPECT_EQ(read.IsEmpty(), text.empty());
    if (text.size() > 1'000) {
      EXPECT_LT(read.SerializedSize(), 200u);
    }
  }
}

TEST(CompressedUTF8String, ABusyBlockHoldsOffItsReadersOnly) {
  const CompressedUTF8String held{UTF8Ref(std::string(2'000, 'h'))};
  const CompressedUTF8String other{UTF8Ref("other")};
  std::atomic<bool> read{false};
  std::thread reader;
  {
    const BusyBlockGuard busy = AcquireBusyBlock(held);
    const BusyBlockGuard copy = busy;  // one hold however often it is copied
    // Another block is free; this would never return otherwise.
    EXPECT_EQ(TextOf(other), "other");
    reader = std::thread([&] {
      EXPECT_EQ(TextOf(held).size(), 2'000u);
      read = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(read);
  }
  reader.join();
  EXPECT_TRUE(read);
}

TEST(CompressedUTF8String, ThreadsShareStringsSafely) {
  const std::string text = std::string(4'000, 'm') + "tail";
  const CompressedUTF8String shared{UTF8Ref(text)};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        CompressedUTF8String copy = shared;
        const CompressedUTF8String own{UTF8Ref(text)};
        if (TextOf(copy) != text || TextOf(own) != text) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
