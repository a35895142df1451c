// Makes the system's own object identifiers known to the cryptographic library
// on first use and remembers the NID the library gave each. An object reaches
// the library's table once per load of the library: a reload must Clear the
// process-wide registry so that every object is registered again.
#pragma once

#include "Shared/Portable/Exceptions/DebuggableException.h"
#include "Shared/Portable/Platform/CriticalSection.h"

#include <functional>
#include <map>

// One object: its dotted identifier, short and long name. Descriptions are
// static records; the registry keys on their address.
struct ObjectDescription {
  const char* oid;
  const char* shortName;
  const char* longName;
};

// The library's object table refused an object.
class AddObjectToOpenSSLTablesFailed : public DebuggableException {};

class ObjectRegistry {
public:
  // Hands a description to the library and returns its NID, 0 when refused.
  using LibraryTable = std::function<int(const ObjectDescription&)>;

  // A registry over the library's own object table.
  ObjectRegistry();
  explicit ObjectRegistry(LibraryTable table);
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  // The NID of the object, registering it with the library on the first call.
  // AddObjectToOpenSSLTablesFailed, and nothing is kept, when the library refuses.
  int Register(const ObjectDescription& description);
  // Forgets every NID.
  void Forget();

  static ObjectRegistry& Process();
  // Empties the process-wide registry.
  static void Clear();

private:
  LibraryTable table_;
  CriticalSection lock_;
  std::map<const ObjectDescription*, int> nids_;
};

// The process-wide registry's NID of a description the caller owns.
int RegisterObject(const ObjectDescription& description);

// The system's own objects, each registered on first use (with the
// process-wide registry unless another is given).
int IndirectRevocationListNID(ObjectRegistry& registry = ObjectRegistry::Process());
int ActionAuthorizedNID(ObjectRegistry& registry = ObjectRegistry::Process());
int CRLSupportingCertificatesNID(ObjectRegistry& registry = ObjectRegistry::Process());
int IntendedSiteNID(ObjectRegistry& registry = ObjectRegistry::Process());
// Register the parent "orv role" object first.
int CustomSiteOwnerNID(ObjectRegistry& registry = ObjectRegistry::Process());
int CustomSiteUserNID(ObjectRegistry& registry = ObjectRegistry::Process());
