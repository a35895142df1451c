#include "Shared/Portable/XML/XMLLibrary.h"

#include "Shared/Portable/XML/XMLParser.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace {

bool ParsesADocument() { return ParseXMLDocument(ConstData("<a>t</a>"))->GetText().ToStdString() == "t"; }

TEST(XMLLibraryTest, StartAndStopAreIdempotent) {
  {
    XMLLibraryToken first = StartXMLLibrary();
    XMLLibraryToken second = StartXMLLibrary();
    EXPECT_TRUE(IsXMLLibraryStarted());
    EXPECT_TRUE(ParsesADocument());
    StopXMLLibrary();
    EXPECT_FALSE(IsXMLLibraryStarted());
    StopXMLLibrary();
    // Both tokens now release a stopped library.
  }
  EXPECT_FALSE(IsXMLLibraryStarted());

  // A stopped library starts again.
  const XMLLibraryToken again = StartXMLLibrary();
  EXPECT_TRUE(ParsesADocument());
}

TEST(XMLLibraryTest, TheTokenStopsTheLibraryOnceReleased) {
  XMLLibraryToken moved;
  {
    XMLLibraryToken token = StartXMLLibrary();
    moved = std::move(token);
  }
  EXPECT_TRUE(IsXMLLibraryStarted());
  moved = XMLLibraryToken();
  EXPECT_FALSE(IsXMLLibraryStarted());
}

TEST(XMLLibraryTest, ThreadsMayStartAndStopItTogether) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 25; ++i) {
        const XMLLibraryToken token = StartXMLLibrary();
        if (i % 5 == 0) StopXMLLibrary();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(IsXMLLibraryStarted());

  const XMLLibraryToken token = StartXMLLibrary();
  EXPECT_TRUE(ParsesADocument());
}

}  // namespace
