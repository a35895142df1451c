// How a file's bytes were transformed for transport, with the key material to
// undo it: nothing, a transform without parameters, or AES-256-CBC with its
// key and IV. Its binary form is a version byte (0), a kind byte and, for
// AES-256-CBC, the key and the IV; reading AES-256-CBC needs the library bound.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Pipeline/ConstData.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes are no agent transform; the message says which part is wrong.
class InvalidSTDFileTransform : public ExceptionPL {
public:
  using ExceptionPL::ExceptionPL;
};

struct AgentTransform {
  static constexpr std::int32_t None = 0;
  static constexpr std::int32_t WithoutParameters = 1;
  static constexpr std::int32_t AES256CBC = 2;

  std::int32_t kind = None;
  std::vector<std::uint8_t> key;  // empty unless kind is AES256CBC
  std::vector<std::uint8_t> iv;   // empty unless kind is AES256CBC

  friend bool operator==(const AgentTransform&, const AgentTransform&) = default;
};

// Bytes after the last field the kind uses are ignored. Raises
// InvalidSTDFileTransform.
AgentTransform ParseAgentTransform(ConstData bytes);
// The key and IV are written as held, whatever their lengths.
std::string WriteAgentTransform(const AgentTransform& transform);
