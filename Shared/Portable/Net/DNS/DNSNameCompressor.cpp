#include "Shared/Portable/Net/DNS/DNSNameCompressor.h"

#include "Shared/Portable/Net/DNS/DNSNameWriters.h"

#include <string>

MutableData DNSNameCompressor::Compress(MutableData destination, const DNSName& name, std::size_t labelBudget) {
  if (labelBudget == 0) {
    std::string message("DNSNameCompressor::Compress(), name = ");
    message.append(name.MakeString());
    throw BadDNSName(UTF8Ref(message));
  }
  if (name.IsRoot()) return WriteDNSNameComponent(destination, ConstData());
  if (const auto found = written_.find(name); found != written_.end())
    return WriteCompressionPointer(destination, *found);
  std::uint8_t* const start = destination.begin;
  destination = WriteDNSNameComponent(destination, name.Label());
  destination = Compress(destination, name.Next(), labelBudget - 1);
  if (static_cast<std::size_t>(start - message_.begin) < PointerReach)
    written_.insert(DNSName(ConstData(message_.begin, destination.begin), start));
  return destination;
}

MutableData DNSNameCompressor::WriteCompressionPointer(MutableData destination, const DNSName& earlier) const {
  if (destination.Length() < 2) {
    std::string message("DNSNameCompressor::WriteCompressionPointer(), destination= ");
    message.append(ConstData(destination).View());
    throw DNSNameTooLong(UTF8Ref(message));
  }
  const auto offset = static_cast<unsigned>(earlier.Position() - message_.begin);
  *destination.begin++ = static_cast<std::uint8_t>(0xC0 | offset >> 8);
  *destination.begin++ = static_cast<std::uint8_t>(offset);
  return destination;
}

MutableData CopyDNSName(MutableData destination, ConstData name) {
  if (destination.Length() < name.Length()) throw DNSCompressedNameTooLong();
  CopyIntoRange(name, destination);
  return destination;
}
