#include "Shared/Portable/Zendrel/OpenSSL/CipherListSetting.h"

#include <mutex>
#include <shared_mutex>
#include <string_view>

namespace {

struct Setting {
  std::shared_mutex lock;
  AutoUString<UTF8> text{DefaultCipherList()};
};

Setting& TheSetting() {
  static Setting setting;
  return setting;
}

}  // namespace

UTF8Ref DefaultCipherList() noexcept { return UTF8Ref(std::string_view("HIGH:!ADH:!AECDH:!kDH:!kECDH:!PSK:!SRP")); }

AutoUString<UTF8> CipherListSetting::Get() {
  Setting& setting = TheSetting();
  const std::shared_lock guard(setting.lock);
  return AutoUString<UTF8>(setting.text.Ref());
}

void CipherListSetting::Set(UTF8Ref text) {
  Setting& setting = TheSetting();
  AutoUString<UTF8> value(text.Empty() ? DefaultCipherList() : text);
  const std::unique_lock guard(setting.lock);
  setting.text.MoveAssign(value);
}
