#include "Shared/Portable/Net/URLDecodeToString.h"

#include "Shared/Portable/Net/URLDecoder.h"

#include <algorithm>
#include <string>

AutoUString<UTF8> URLDecodeToString(ConstData bytes) {
  std::string spaced(bytes.View());
  std::replace(spaced.begin(), spaced.end(), '+', ' ');
  return URLDecode(ConstData(spaced));
}
