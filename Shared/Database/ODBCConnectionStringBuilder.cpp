#include "Shared/Database/ODBCConnectionStringBuilder.h"

#include <string_view>

void ODBCConnectionStringBuilder::AppendBracedValue(UTF8Ref value) {
  const std::string_view text = value.View();
  if (text.find('\0') != std::string_view::npos) throw ConnectionStringValueRefused();
  text_.Append('{');
  for (std::size_t start = 0;;) {
    const std::size_t brace = text.find('}', start);
    if (brace == std::string_view::npos) {
      text_.Append(UTF8Ref(text.substr(start)));
      break;
    }
    text_.Append(UTF8Ref(text.substr(start, brace + 1 - start)));
    text_.Append('}');
    start = brace + 1;
  }
  text_.Append('}');
}

void ODBCConnectionStringBuilder::AppendPlainValue(UTF8Ref value) {
  if (value.View().find_first_of(std::string_view(";{}\0", 4)) != std::string_view::npos)
    throw ConnectionStringValueRefused();
  text_.Append(value);
}

void ODBCConnectionStringBuilder::AppendValue(UTF8Ref value) {
  switch (kind_) {
    case DatabaseKind::SQLServer: AppendBracedValue(value); return;
    case DatabaseKind::Relda:
    case DatabaseKind::PostgreSQL: AppendPlainValue(value); return;
  }
}

void ODBCConnectionStringBuilder::AppendPassword(UTF8Ref value) {
  switch (kind_) {
    case DatabaseKind::SQLServer:
    case DatabaseKind::PostgreSQL: AppendBracedValue(value); return;
    case DatabaseKind::Relda: AppendPlainValue(value); return;
  }
}
