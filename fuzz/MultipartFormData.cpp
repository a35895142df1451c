// The multipart/form-data receiver of uploads: "<boundary>\0<body>", the body
// split into parts whose names, file names, types and data ranges are read.
#include "Shared/Portable/Lines/LineMaker.h"
#include "Shared/Portable/MIME/MultipartFormDataReceiver.h"
#include "Shared/Portable/MIME/MultipartMaker.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  const std::uint8_t* nul = std::find(data, end, 0);
  if (nul == end) return 0;
  const ConstData boundary(data, nul);
  const ConstData body(nul + 1, end);

  MultipartFormDataReceiver::FormParts parts;
  MultipartFormDataReceiver receiver(16, 4096);
  receiver.SetTarget(parts);
  MultipartMaker maker;
  try {
    LineMaker lines(maker.Init(boundary, receiver));
    DataReceiver::ReceiveAll(lines, body);
  } catch (const std::exception&) {
    return 0;  // too many parts, headers too long
  }
  for (const auto& part : parts) {
    (void)part->Name();
    (void)part->FileName();
    if (part->DataStart() > part->DataEnd() || part->DataEnd() > body.Length()) std::abort();
  }
  return 0;
}
