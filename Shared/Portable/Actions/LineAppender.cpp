#include "Shared/Portable/Actions/LineAppender.h"

void LineAppender::Start(std::uint64_t) {}

void LineAppender::ReceiveText(ConstData text) { target_->ReceiveText(text); }

void LineAppender::EndLine(LineBreakOffsets) { target_->EndLine(LineBreakOffsets{}); }

void LineAppender::End(std::uint64_t) {}
