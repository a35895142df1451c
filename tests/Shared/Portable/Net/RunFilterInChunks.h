// Test driver for codecs: feeds the input in two pieces cut at `split`, hands
// out output room `outputChunk` bytes at a time, then finishes the filter, and
// returns all it wrote. A filter that stops making progress fails the test.
#pragma once

#include "Shared/Portable/Codecs/DataFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

inline std::string RunFilterInChunks(DataFilter& filter, std::string_view input, std::size_t split,
                                     std::size_t outputChunk) {
  std::string written;
  std::vector<std::uint8_t> buffer(outputChunk);
  const auto pump = [&](ConstData piece) {
    for (;;) {
      const std::size_t before = piece.Length();
      MutableData output(buffer.data(), buffer.size());
      filter.Filter(piece, output);
      if (output.begin > output.end) ADD_FAILURE() << "wrote past the output";
      const auto count = static_cast<std::size_t>(output.begin - buffer.data());
      written.append(reinterpret_cast<const char*>(buffer.data()), count);
      if (!output.Empty()) {
        if (!piece.Empty()) ADD_FAILURE() << "input left while the output had room";
        return;
      }
      if (count == 0 && piece.Length() == before) {
        ADD_FAILURE() << "no progress";
        return;
      }
    }
  };
  pump(ConstData(input.substr(0, split)));
  pump(ConstData(input.substr(split)));
  while (!filter.IsFinished()) {
    MutableData output(buffer.data(), buffer.size());
    filter.Finish(output);
    if (output.begin > output.end) ADD_FAILURE() << "wrote past the output";
    const auto count = static_cast<std::size_t>(output.begin - buffer.data());
    if (count == 0) {
      ADD_FAILURE() << "Finish made no progress";
      break;
    }
    written.append(reinterpret_cast<const char*>(buffer.data()), count);
  }
  return written;
}
