#include "Shared/Portable/Net/MaskURLForLog.h"

#include "Shared/Portable/Net/URLInfo.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(MaskURLForLog, MasksSecretValuesWhateverTheirCase) {
  const struct {
    std::string_view url, logged;
  } cases[] = {
      {"x://h/p?user=u&NewPassword=p", "x://h/p?user=u&NewPassword=XXXXX"},
      {"x://h/p?password=p&PASSWORD=q", "x://h/p?password=XXXXX&PASSWORD=XXXXX"},
      {"x://h/p?SavedReportCode=1&savedreportcode=2&domainpass=3",
       "x://h/p?SavedReportCode=XXXXX&savedreportcode=XXXXX&domainpass=XXXXX"},
      {"x://h/p?access_token=t&SessionID=s&a=b", "x://h/p?access_token=XXXXX&SessionID=XXXXX&a=b"},
      {"x://h/p?q=a+b%26c&x&y=1#frag", "x://h/p?q=a+b%26c&y=1#frag"},
      {"x://h/p", "x://h/p"},
      {"x://h/p?", "x://h/p"},
      {"x://u:secret@h/p", "x://u:XXXXX@h/p"},
      {"x://u@h/p", "x://u@h/p"},
      {"x://u:pw@h:bad/a/../b?password=1", "x://u:XXXXX@h:bad/a/../b?password=XXXXX"},
      {"/p?a=%zz+1", "/p?a=%zz+1"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskURLForLog(URLInfo(c.url)).View(), c.logged) << c.url;
}

}  // namespace
