#include "Shared/Sites/Uploads/UploadRecord.h"

#include <algorithm>
#include <string>

namespace {

AutoUString<UTF8> Replaced(UTF8Ref text, char from, char to) {
  std::string copy(text.View());
  std::replace(copy.begin(), copy.end(), from, to);
  return AutoUString<UTF8>(UTF8Ref(copy));
}

}  // namespace

void UploadFileNameParameter::Bind(ODBCStatement& statement, SQLUSMALLINT parameter, UTF8Ref fileName) {
  text_.Bind(statement, parameter, Replaced(fileName, '/', '\\').Ref(), false);
}

AutoUString<UTF8> UploadFileNameFromDatabase(UTF8Ref storedName) { return Replaced(storedName, '\\', '/'); }
