// The server data resources of actions: "delete-actions" and "stop-actions"
// (POST, a body of action identifiers, ReadActionIDSet) and "load-action"
// (GET, "id"). Stopping and deleting are both authorised as an operation of
// the operator, by own right or through an approver, before the body is read.
// Refusals are thrown as the HTTPResponse to send.
#pragma once

class ActionRequest;
class DataReader;
class ServerDataContext;

// Answers nothing itself: the server data layer completes the response.
void ServeDeleteActions(const ServerDataContext& context, const ActionRequest& request, DataReader& body);
// Answers with the row stream of the stopped actions.
void ServeStopActions(const ServerDataContext& context, const ActionRequest& request, DataReader& body);
// Answers with the object definition row of the live action; "Access is
// denied" when the caller may not see it, NothingReturnedFromQuery when it is
// deleted or unknown, URLParameterNotFound without "id".
void ServeLoadAction(const ServerDataContext& context);
