// GET "deployment-options": all live admin fields, or with a name after the
// resource ("/data/deployment-options/{name}", URL-encoded) that one field.
// Bodies: the map form is a 32-bit count, then name and contents as sized
// texts per field in name order; one field is the byte 1 when absent, or the
// byte 0 and its contents as a sized text. Only an authenticated caller is
// answered; any other gets 403 "Access is denied" (thrown as an HTTPResponse).
#pragma once

class ServerDataContext;

void ServeDeploymentOptions(const ServerDataContext& context);
