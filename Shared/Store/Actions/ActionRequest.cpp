#include "Shared/Store/Actions/ActionRequest.h"

AutoUString<UTF8> ActionRequest::GetAuditUserName() const {
  std::optional<AutoUString<UTF8>> name = OperatorName();
  if (!name) return AutoUString<UTF8>(UTF8Ref("{unknown}"));
  return std::move(*name);
}
