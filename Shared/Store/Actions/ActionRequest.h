// What the stop, delete and load handlers of actions need of their request
// beyond the server data context: the operation and approver checks, the
// operator's name, the client's address for audit lines, the mailbox
// notifier and the verifier of stored management rights. The server data
// layer implements it for each request.
#pragma once

#include "Shared/Portable/Net/IPAddress.h"
#include "Shared/Portable/Text/AutoUString.h"

#include <optional>

class MailboxNotifier;
class ManagementRightsVerifier;

class ActionRequest {
public:
  virtual ~ActionRequest() = default;

  // Throws the HTTPResponse 403 with the reason unless the operator may run
  // the requested operation, by own right or through an approver.
  virtual void AuthorizeOperation() const = 0;
  // Throws the HTTPResponse 403 "An approver is required." when the operation
  // needs approval and the operator has no approver.
  virtual void RequireApprover() const = 0;
  // None when the request has no operator name.
  virtual std::optional<AutoUString<UTF8>> OperatorName() const = 0;
  virtual std::optional<IPAddress> ClientAddress() const = 0;
  // Null when the server runs without one.
  virtual MailboxNotifier* Notifier() const = 0;
  virtual const ManagementRightsVerifier& RightsVerifier() const = 0;

  // The operator's name, or "{unknown}".
  AutoUString<UTF8> GetAuditUserName() const;
};
