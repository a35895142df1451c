// Answers a request with a whole file: status 200, "Content-Length" and the
// file's bytes, with no content type. The length and the bytes come from one
// open file, so a file replaced meanwhile is sent whole as it was opened; a
// file that cannot be opened raises before anything is sent.
#pragma once

class FileLocation;
class HTTPResponseReceiver;

void SendFileResponse(HTTPResponseReceiver& receiver, const FileLocation& file);
