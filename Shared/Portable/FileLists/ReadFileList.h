// Reading file-list files: the compressed framing removed when present, one
// list or a multipart/mixed collection of lists, merged into one list for the
// receiver (see MultipartFileListMaker). The signed form refuses every list
// whose signer the policy does not accept.
#pragma once

class FileListReceiver;
class FileLocation;
class FilePumpObserver;
class SignatureAcceptancePolicy;

// The progress observer, when given, is told after every chunk of the file.
void ReadSignedFileList(const FileLocation& location, FileListReceiver& receiver, SignatureAcceptancePolicy& policy,
                        FilePumpObserver* progress = nullptr);
void ReadUnsignedFileList(const FileLocation& location, FileListReceiver& receiver);
