#include "Shared/Portable/Text/UStringReceiver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

template <class Receiver>
void Feed(Receiver& receiver, std::initializer_list<std::string_view> pieces) {
  receiver.Start();
  for (auto piece : pieces) receiver.Receive(UTF8Ref(piece));
  receiver.End();
}

TEST(UStringReceiver, CopiedTargetGetsAnExactCopyOfTheBuilderText) {
  CopiedUString<UTF8> target(UTF8Ref("old"));
  UStringReceiver<CopiedUString<UTF8>> receiver(target, 256);
  Feed(receiver, {"0123", "456789"});
  EXPECT_EQ(target.View(), "0123456789");
  EXPECT_TRUE(target.IsInline());
  EXPECT_EQ(target.Capacity(), 64u);

  const std::string longText(100, 'q');
  Feed(receiver, {longText});
  EXPECT_EQ(target.Capacity(), 100u);
}

TEST(UStringReceiver, AutoTargetTakesTheBuilderBuffer) {
  AutoUString<UTF8> target(UTF8Ref("old"));
  UStringReceiver<AutoUString<UTF8>> receiver(target, 256);
  receiver.Start();
  receiver.Receive(UTF8Ref("0123456789"));
  EXPECT_EQ(target.View(), "old");  // stored only at End
  receiver.End();
  EXPECT_EQ(target.View(), "0123456789");
  EXPECT_EQ(target.Capacity(), 256u);
  EXPECT_TRUE(receiver.Builder().Text().Empty());
}

// Upper-cases on the way to the builder.
class Shouter : public UTextReceiver<UTF8> {
public:
  explicit Shouter(UTextReceiver<UTF8>& target) : target_(&target) {}
  void Start(const void* context = nullptr) override { target_->Start(context); }
  void Receive(UTF8Ref piece) override {
    std::string upper(piece.View());
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    target_->Receive(UTF8Ref(upper));
  }
  void End() override { target_->End(); }

private:
  UTextReceiver<UTF8>* target_;
};

TEST(UStringReceiver, ReplacedInnerReceiverFeedsTheBuilder) {
  AutoUString<UTF8> target;
  UStringReceiver<AutoUString<UTF8>> receiver(target);
  Shouter shouter(receiver.Builder());
  receiver.SetInner(&shouter);
  Feed(receiver, {"quiet ", "text"});
  EXPECT_EQ(target.View(), "QUIET TEXT");
}

TEST(UStringHTTPReceiver, RefusesThePieceThatPassesTheLimit) {
  struct Case {
    std::initializer_list<std::string_view> pieces;
    bool refused;
  } cases[] = {
      {{"12345", "67890"}, false},  // exactly the limit
      {{"12345", "678901"}, true},
      {{"12345678901"}, true},
      {{}, false},
  };
  for (const auto& c : cases) {
    AutoUString<UTF8> target(UTF8Ref("old"));
    UStringHTTPReceiver<AutoUString<UTF8>> receiver(target, 10);
    try {
      Feed(receiver, c.pieces);
      EXPECT_FALSE(c.refused);
      std::string all;
      for (auto piece : c.pieces) all += piece;
      EXPECT_EQ(target.View(), all);
    } catch (const ExceptionPL& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_STREQ(e.what(),
                   "The request cannot be fulfilled because the maximum size for the HTTP body has been reached.");
      EXPECT_EQ(target.View(), "old");
      EXPECT_LE(receiver.Builder().Text().Length(), 10u);
    }
  }
}

}  // namespace
