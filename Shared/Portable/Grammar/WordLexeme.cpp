#include "Shared/Portable/Grammar/WordLexeme.h"

#include "Shared/Portable/Codecs/DataFilter.h"

#include <algorithm>
#include <cstring>

void WordLexeme::Reset(std::uint32_t start) {
  (void)start;
  used_ = 0;
}

void WordLexeme::Scan(TokenExtent soFar, ConstData& input) {
  const std::uint8_t* runEnd = input.begin;
  while (runEnd < input.end && set_.Contains(*runEnd)) ++runEnd;
  const ConstData run(input.begin, runEnd);
  const bool wordEnds = runEnd < input.end;
  const TokenExtent extent{soFar.start, soFar.end + static_cast<std::uint32_t>(run.Length())};
  input.begin = runEnd;

  if (!wordEnds || filter_ != nullptr || used_ != 0) {
    AppendToBuffer(run);
    if (wordEnds) ReportBuffered(extent);
  } else if (run.Length() >= buffer_.Length()) {
    // The same limit as for a buffered word, so the split of the text never
    // decides whether a word is accepted.
    acceptor_.WordTooLong(extent);
  } else {
    acceptor_.AcceptWord(extent, UTF8Ref::FromData(run));
  }
}

void WordLexeme::Finish(TokenExtent extent) { ReportBuffered(extent); }

void WordLexeme::AppendToBuffer(ConstData bytes) {
  const std::size_t take = std::min(bytes.Length(), buffer_.Length() - used_);
  if (take == 0) return;
  ConstData in(bytes.begin, bytes.begin + take);
  MutableData out(buffer_.begin + used_, buffer_.end);
  if (filter_ != nullptr) {
    filter_->Filter(in, out);
    used_ = static_cast<std::size_t>(out.begin - buffer_.begin);
  } else {
    std::memcpy(out.begin, in.begin, take);
    used_ += take;
  }
}

void WordLexeme::ReportBuffered(TokenExtent extent) {
  if (used_ < buffer_.Length())
    acceptor_.AcceptWord(extent, UTF8Ref::FromData(ConstData(buffer_.begin, buffer_.begin + used_)));
  else
    acceptor_.WordTooLong(extent);
}
