// The upstream download requester of a root server, which has no parent to
// fetch downloads from: every request is refused.
#pragma once

#include "Shared/Portable/DownloadManager/DownloadServices.h"
#include "Shared/Portable/Exceptions/DebuggableException.h"

// A download was to be forwarded upstream from a root server.
class UpstreamDownloadRequesterNotImplemented : public DebuggableException {};

class ServerUpstreamDownloadRequester : public UpstreamDownloadRequester {
public:
  // Always raises UpstreamDownloadRequesterNotImplemented.
  void Submit(const std::set<DownloadRequestTarget>& targets, ThreadGroup& threads, Interruptor& interruptor) override;
};
