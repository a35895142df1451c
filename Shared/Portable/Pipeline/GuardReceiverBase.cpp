#include "Shared/Portable/Pipeline/GuardReceiverBase.h"

void GuardReceiverBase::Start() {}

void GuardReceiverBase::Receive(ConstData) {}

void GuardReceiverBase::End() {}

void GuardReceiverBase::PartStarted() {}

void GuardReceiverBase::PartEnded() {}

void GuardReceiverBase::SignatureStarted() {}

bool GuardReceiverBase::IsAcceptable() { return true; }
