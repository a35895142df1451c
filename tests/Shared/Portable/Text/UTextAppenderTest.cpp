#include "Shared/Portable/Text/UTextAppender.h"

#include "Shared/Portable/Text/UStringBuilder.h"

#include <gtest/gtest.h>

namespace {

// Each producer starts and ends its own text; the appender keeps the target
// open across all of them.
template <class Stage>
void Produce(Stage& stage, std::string_view text) {
  stage.Start();
  stage.Receive(UTF8Ref(text));
  stage.End();
}

TEST(UTextAppender, JoinsProducersIntoOneOpenText) {
  UStringBuilder<UTF8> builder;
  builder.Start();
  UTextAppender<UTF8> appender(builder);
  Produce(appender, "one,");
  Produce(appender, "two");
  UTextConcatenator<UTF8> concatenator(builder);
  Produce(concatenator, ",three");
  builder.End();
  EXPECT_EQ(builder.Take().View(), "one,two,three");
}

}  // namespace
