#include "RootServer/ServerUpstreamDownloadRequester.h"

void ServerUpstreamDownloadRequester::Submit(const std::set<DownloadRequestTarget>&, ThreadGroup&, Interruptor&) {
  throw UpstreamDownloadRequesterNotImplemented();
}
