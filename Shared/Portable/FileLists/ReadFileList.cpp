#include "Shared/Portable/FileLists/ReadFileList.h"

#include "Shared/Portable/Archives/CompressionRemover.h"
#include "Shared/Portable/FileLists/MultipartFileListMaker.h"
#include "Shared/Portable/FileLists/STDFileList.h"
#include "Shared/Portable/FileLists/STDFileListMaker.h"
#include "Shared/Portable/Files/FilePumps.h"
#include "Shared/Portable/Lines/LineMaker.h"

namespace {

void ReadFileList(const FileLocation& location, FileListReceiver& receiver, SignatureAcceptancePolicy* policy,
                  FilePumpObserver* progress) {
  MultipartFileListMaker lists(receiver, policy);
  MessageMaker messages(lists);
  LineMaker lines(messages);
  CompressionRemover framing(lines);
  SendFileToReceiver(location, framing, 0, progress);
}

}  // namespace

void ReadSignedFileList(const FileLocation& location, FileListReceiver& receiver, SignatureAcceptancePolicy& policy,
                        FilePumpObserver* progress) {
  ReadFileList(location, receiver, &policy, progress);
}

void ReadUnsignedFileList(const FileLocation& location, FileListReceiver& receiver) {
  ReadFileList(location, receiver, nullptr, nullptr);
}

void STDFileList::LoadSigned(const FileLocation& location, std::int32_t readerVersion, STDFileList& list,
                             SignatureAcceptancePolicy& policy, FileListHeaderSet* headerCopy) {
  STDFileListMaker maker(list, readerVersion, headerCopy);
  ReadSignedFileList(location, maker, policy);
  list.SetModified(false);
}

void STDFileList::LoadSigned(const FileLocation& location, std::int32_t readerVersion, STDFileList& list,
                             SignatureAcceptancePolicy& policy, FilePumpObserver* progress) {
  STDFileListMaker maker(list, readerVersion);
  ReadSignedFileList(location, maker, policy, progress);
  list.SetModified(false);
}

void STDFileList::LoadUnsigned(const FileLocation& location, std::int32_t readerVersion, STDFileList& list) {
  STDFileListMaker maker(list, readerVersion);
  ReadUnsignedFileList(location, maker);
  list.SetModified(true);
}
