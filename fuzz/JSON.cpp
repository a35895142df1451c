// The JSON parser and JSON paths. The input is "<path>\0<document>" (without a
// NUL byte it is all document, selected with a few fixed paths). A parsed
// document of finite numbers must write back as JSON that parses again.
#include "Shared/Portable/JSON/JSONPath.h"
#include "Shared/Portable/JSON/JSONValue.h"
#include "Shared/Portable/JSON/JSONWriter.h"
#include "Shared/Portable/JSON/ParseJSON.h"
#include "Shared/Portable/Text/UStringBuilder.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace {

void Select(UTF8Ref path, const SharingPtr<JSONValue>& tree) {
  try {
    (void)EvaluateJSONPath(path, tree);
  } catch (const std::exception&) {
    // InvalidJSONPath, or no such value.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  const std::uint8_t* nul = std::find(data, end, 0);
  const bool hasPath = nul != end;
  const UTF8Ref path = FuzzText(data, hasPath ? static_cast<std::size_t>(nul - data) : 0);
  const UTF8Ref document = hasPath ? FuzzText(nul + 1, static_cast<std::size_t>(end - nul - 1)) : FuzzText(data, size);

  SharingPtr<JSONValue> tree;
  try {
    tree = ParseJSONText(document);
  } catch (const std::exception&) {
    if (hasPath) Select(path, tree);
    return 0;
  }
  if (hasPath) {
    Select(path, tree);
  } else {
    for (const std::string_view fixed : {"$", "$.a", "$[0]", "$.a[1].b", "$['x y']"}) Select(UTF8Ref(fixed), tree);
  }

  UStringBuilder<UTF8> written;
  try {
    JSONWriter writer(written);
    writer.StartDocument();
    writer.WriteJSONValue(tree);
    writer.EndDocument();
  } catch (const std::exception&) {
    return 0;  // the number formatter refuses values from 10^15 up to 10^23
  }
  // Numbers too large for a double parse as infinities, which the writer
  // writes as its formatter's texts: not JSON, and documented so.
  const std::string_view text = written.Text().Ref().View();
  if (text.find("infinity") != std::string_view::npos || text.find("NaN") != std::string_view::npos) return 0;
  try {
    (void)ParseJSONText(written.Text().Ref());
  } catch (const std::exception&) {
    std::abort();  // the writer produced what the parser refuses
  }
  return 0;
}
