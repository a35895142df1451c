#include "Shared/Sites/DummyStatusUpdater.h"

#include <string_view>

void DummyStatusUpdater::Log(UTF8Ref text) {
  constexpr std::string_view errorMark = "ERROR:";
  if (hasError_ || !text.View().starts_with(errorMark)) return;
  errorText_ = AutoUString<UTF8>(UTF8Ref(text.begin + errorMark.size(), text.end));
  hasError_ = true;
}

void DummyStatusUpdater::Reset() {
  stopped_ = false;
  hasError_ = false;
  errorText_ = AutoUString<UTF8>();
  statusText_ = AutoUString<UTF8>();
}
